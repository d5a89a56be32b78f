// @ts-check
// Contact dialog: composes a message in the interface language and hands it
// to the system's mail program as a mailto: address, or copies it.
import { focusToRestore, keepTabInside, restoreFocus } from './modal-focus.js';

/** The maker's contact address (footer link and mail recipient). */
export const CONTACT_ADDRESS = 'contact@tavorin.ch';

const TEXTS = {
  fr: {
    title: 'Nous contacter', topic: 'Objet de votre message', name: 'Votre nom (facultatif)',
    reply: 'Votre e-mail (pour la réponse)', message: 'Votre message',
    note: 'Tavorin fonctionne hors ligne : le bouton ouvre votre logiciel de messagerie avec le message préparé. Vérifiez-le puis cliquez sur Envoyer dans votre messagerie.',
    submit: 'Préparer l’e-mail', copy: 'Copier le message', copied: 'Message copié.', copyFailed: 'Sélectionnez le message pour le copier.',
    topics: ['Proposer une idée', 'Signaler un bug', 'Poser une question', 'Autre demande'],
    placeholder: 'Décrivez votre idée, votre problème ou votre question…',
  },
  de: {
    title: 'Kontakt', topic: 'Betreff', name: 'Ihr Name (optional)', reply: 'Ihre E-Mail-Adresse (für die Antwort)',
    message: 'Ihre Nachricht',
    note: 'Tavorin funktioniert offline: Die Schaltfläche öffnet Ihr E-Mail-Programm mit der vorbereiteten Nachricht. Prüfen Sie sie und klicken Sie dann in Ihrem E-Mail-Programm auf Senden.',
    submit: 'E-Mail vorbereiten', copy: 'Nachricht kopieren', copied: 'Nachricht kopiert.', copyFailed: 'Bitte markieren und kopieren Sie die Nachricht.',
    topics: ['Idee vorschlagen', 'Fehler melden', 'Frage stellen', 'Sonstige Anfrage'],
    placeholder: 'Beschreiben Sie Ihre Idee, Ihr Problem oder Ihre Frage…',
  },
  it: {
    title: 'Contattaci', topic: 'Oggetto del messaggio', name: 'Il tuo nome (facoltativo)', reply: 'La tua e-mail (per la risposta)',
    message: 'Il tuo messaggio',
    note: 'Tavorin funziona offline: il pulsante apre il programma di posta con il messaggio pronto. Controllalo e premi Invia nel programma di posta.',
    submit: 'Prepara e-mail', copy: 'Copia il messaggio', copied: 'Messaggio copiato.', copyFailed: 'Seleziona e copia il messaggio.',
    topics: ['Suggerire un’idea', 'Segnalare un bug', 'Fare una domanda', 'Altro'],
    placeholder: 'Descrivi la tua idea, il problema o la domanda…',
  },
};

const $ = (/** @type {string} */ id) => document.getElementById(id);

/** The dialog's language: the language choice's value when valid, else French. */
function dialogTexts() {
  const choice = /** @type {HTMLSelectElement | null} */ ($('app-language'));
  const lang = choice?.value;
  return lang === 'de' || lang === 'it' || lang === 'fr' ? TEXTS[lang] : TEXTS.fr;
}

/** @param {string} id @param {string} text */
function setText(id, text) {
  const el = $(id);
  if (el && el.textContent !== text) el.textContent = text;
}

/** Paints the dialog's texts in the current language. */
export function paintContact() {
  const tx = dialogTexts();
  setText('contact-title', tx.title);
  setText('contact-note', tx.note);
  setText('contact-topic-label', tx.topic);
  setText('contact-name-label', tx.name);
  setText('contact-email-label', tx.reply);
  setText('contact-message-label', tx.message);
  setText('contact-submit', tx.submit);
  setText('contact-copy', tx.copy);
  const topic = /** @type {HTMLSelectElement | null} */ ($('contact-topic'));
  if (topic) [...topic.options].forEach((o, i) => { if (tx.topics[i] !== undefined) o.textContent = tx.topics[i]; });
  $('contact-message')?.setAttribute('placeholder', tx.placeholder);
}

/**
 * The message of the form in the language of the moment.
 * @returns {{ subject: string, body: string }}
 */
export function composeContactMessage() {
  const tx = dialogTexts();
  const topic = /** @type {HTMLSelectElement} */ ($('contact-topic'));
  const topicText = tx.topics[Math.max(0, topic.selectedIndex)] ?? '';
  const value = (/** @type {string} */ id) => /** @type {HTMLInputElement} */ ($(id)).value.trim();
  const body = [
    'Tavorin V7.37',
    `${tx.topic} : ${topicText}`,
    `${tx.name} : ${value('contact-name') || '—'}`,
    `${tx.reply} : ${value('contact-email')}`,
    '',
    value('contact-message'),
  ].join('\n');
  return { subject: `Tavorin — ${topicText}`, body };
}

/** The mailto: address of the composed message. */
export function contactMailtoUrl() {
  const { subject, body } = composeContactMessage();
  return `mailto:${CONTACT_ADDRESS}?subject=${encodeURIComponent(subject)}&body=${encodeURIComponent(body)}`;
}

function overlay() {
  return $('tavorin-contact-overlay');
}

/** Element that had the focus when the dialog opened. @type {HTMLElement | null} */
let returnFocus = null;

export function isContactOpen() {
  return overlay()?.hidden === false;
}

export function openContact() {
  const el = overlay();
  if (!el) return;
  paintContact();
  returnFocus = focusToRestore();
  el.hidden = false;
  document.body.classList.add('no-scroll');
  /** @type {HTMLElement | null} */ ($('contact-topic'))?.focus();
}

export function closeContact() {
  const el = overlay();
  if (!el || el.hidden) return;
  el.hidden = true;
  document.body.classList.remove('no-scroll');
  restoreFocus(returnFocus, $('tavorin-contact-link'));
  returnFocus = null;
}

async function copyContact() {
  const tx = dialogTexts();
  const { subject, body } = composeContactMessage();
  const status = $('contact-status');
  try {
    if (!navigator.clipboard?.writeText) throw new Error('clipboard unavailable');
    await navigator.clipboard.writeText(`${subject}\n\n${body}`);
    if (status) status.textContent = tx.copied;
  } catch {
    const message = /** @type {HTMLTextAreaElement | null} */ ($('contact-message'));
    message?.focus();
    message?.select();
    if (status) status.textContent = tx.copyFailed;
  }
}

/** Wires the two openers, the dialog's buttons and its keyboard handling. */
export function wireContact() {
  for (const id of ['tavorin-contact-link', 'footer-contact-link']) {
    $(id)?.addEventListener('click', (e) => {
      e.preventDefault();
      openContact();
    });
  }
  for (const el of document.querySelectorAll('.footer-contact-address')) el.textContent = `✉ ${CONTACT_ADDRESS}`;
  $('footer-contact-link')?.setAttribute('href', `mailto:${CONTACT_ADDRESS}`);
  $('contact-close')?.addEventListener('click', () => closeContact());
  overlay()?.addEventListener('click', (e) => {
    if (e.target === overlay()) closeContact();
  });
  document.addEventListener('keydown', (e) => {
    if (!isContactOpen()) return;
    if (e.key === 'Escape') closeContact();
    else keepTabInside(overlay()?.querySelector('[role="dialog"]'), e);
  });
  $('contact-form')?.addEventListener('submit', (e) => {
    e.preventDefault();
    window.location.href = contactMailtoUrl();
  });
  $('contact-copy')?.addEventListener('click', () => void copyContact());
}
