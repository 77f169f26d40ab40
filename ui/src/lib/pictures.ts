// Placeholders that the publisher replaces with the real payment codes (square, drawn at
// 190 × 190 px in the support dialog).
import aliPay from '../assets/ali-pay.jpg';
import weChatPay from '../assets/we-chat-pay.jpg';

export const PAYMENT_PICTURES = { weChatPay, aliPay } as const;
