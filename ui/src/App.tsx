// The window's frame; the toolbar, the file table and the panels take their places in it.
export function App() {
  return <main className="flex h-screen p-4" />;
}
