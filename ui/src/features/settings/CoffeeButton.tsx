import { Button, Modal, ModalBody, ModalContent, ModalHeader } from '@heroui/react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { PAYMENT_PICTURES } from '../../lib/pictures';

// Its modal stacks above the settings modal; Escape and a click outside close only this one.
export function CoffeeButton() {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const label = `❤️ ${t('buy me a cup of coffee')} ❤️`;

  return (
    <>
      <Button
        size="sm"
        variant="flat"
        color="secondary"
        className="ml-1 px-3 text-sm text-secondary"
        onPress={() => setOpen(true)}
      >
        {label}
      </Button>
      <Modal isOpen={open} onOpenChange={setOpen} backdrop="blur">
        <ModalContent>
          <ModalHeader>{label}</ModalHeader>
          <ModalBody>
            <div className="flex h-56 items-center justify-between">
              <img src={PAYMENT_PICTURES.weChatPay} alt="" className="size-[190px]" />
              <img src={PAYMENT_PICTURES.aliPay} alt="" className="size-[190px]" />
            </div>
          </ModalBody>
        </ModalContent>
      </Modal>
    </>
  );
}
