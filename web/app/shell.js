// @ts-check
// The desktop shell shows the page's alert, confirm and prompt as the application's own dialogs.
// These tell it the language of their buttons and the name of a destructive confirmation's
// affirmative button. In a plain browser they send nothing.
import { hasShell, shellCall } from '../store/durable.js';

/**
 * Tells the shell the interface language, for the buttons of its dialogs.
 * @param {string} lang 'fr', 'de' or 'it' (the shell ignores any other code)
 */
export function tellShellLanguage(lang) {
  if (!hasShell()) return;
  void shellCall('app|set_language', { lang });
}

/**
 * Asks the user to confirm an action that cannot be undone; in the shell the affirmative button
 * is named for the action ("Supprimer" rather than "OK") and the safe button has the focus.
 * The label goes to the shell before confirm() is called: the engine delivers the page's
 * messages in order, and the shell uses the label only for the confirmation showing `message`.
 * @param {string} message the question, in the interface language
 * @param {string} actionLabel the affirmative button, in the interface language
 * @returns {boolean} true when the user confirmed
 */
export function confirmAction(message, actionLabel) {
  // shellCall posts the message before it returns; its answer is not needed.
  if (hasShell() && actionLabel) void shellCall('app|dialog_labels', { ok: actionLabel, message });
  return window.confirm(message);
}
