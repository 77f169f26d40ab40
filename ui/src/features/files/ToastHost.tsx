import { Flip, ToastContainer } from 'react-toastify';

export function ToastHost() {
  return (
    <ToastContainer
      theme="light"
      position="top-center"
      autoClose={1200}
      pauseOnHover
      pauseOnFocusLoss={false}
      closeOnClick
      draggable
      draggablePercent={80}
      transition={Flip}
    />
  );
}
