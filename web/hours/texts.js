// @ts-check
// Texts of the hours view that are composed in the interface language rather
// than carried over by the page-wide translation table.
import { appLang } from '../ui/format.js';

/** @typedef {{ fr: string, de: string, it: string }} Forms */

export const HOURS_TEXTS = Object.freeze({
  week: { fr: 'Semaine', de: 'Woche', it: 'Settimana' },
  total: { fr: 'Total', de: 'Total', it: 'Totale' },
  saveWeek: { fr: 'Enregistrer la semaine', de: 'Woche speichern', it: 'Salva settimana' },
  noContract: { fr: 'Aucun contrat valide', de: 'Kein gültiger Vertrag', it: 'Nessun contratto valido' },
  lock: {
    fr: 'Créez d’abord un contrat couvrant cette date',
    de: 'Erstellen Sie zuerst einen Vertrag, der dieses Datum abdeckt',
    it: 'Crea prima un contratto che copra questa data',
  },
  notePlaceholder: { fr: 'Note facultative', de: 'Notiz (optional)', it: 'Nota (facoltativa)' },
  contractLabel: { fr: 'Contrat du', de: 'Vertrag vom', it: 'Contratto del' },
  hoursLabel: { fr: 'Heures du', de: 'Stunden vom', it: 'Ore del' },
  noteLabel: { fr: 'Note du', de: 'Notiz vom', it: 'Nota del' },
  meal: { fr: 'Repas', de: 'Essen', it: 'Pasto' },
  travel: { fr: 'Trajet', de: 'Fahrt', it: 'Viaggio' },
  other: { fr: 'Autres', de: 'Weitere', it: 'Altre' },
  draftPending: {
    fr: 'Brouillon sauvegardé automatiquement · non validé',
    de: 'Entwurf automatisch gespeichert · noch nicht bestätigt',
    it: 'Bozza salvata automaticamente · non ancora confermata',
  },
  draftSaved: { fr: 'Tout est enregistré', de: 'Alles gespeichert', it: 'Tutto salvato' },
  weekNotFound: {
    fr: 'Aucune journée trouvée pour cette semaine.',
    de: 'Keine Tage für diese Woche gefunden.',
    it: 'Nessuna giornata trovata per questa settimana.',
  },
  month: { fr: 'Mois', de: 'Monat', it: 'Mese' },
  // Typed hours that a save refuses.
  hoursUnreadable: {
    fr: 'Heures illisibles : écrivez par ex. 8, 8,5, 8:30 ou 8h30.',
    de: 'Stunden nicht lesbar: z. B. 8, 8,5, 8:30 oder 8h30 eingeben.',
    it: 'Ore illeggibili: scrivi ad es. 8, 8,5, 8:30 o 8h30.',
  },
  hoursOutOfRange: {
    fr: 'Heures invalides : entre 0 et 24.',
    de: 'Ungültige Stunden: zwischen 0 und 24.',
    it: 'Ore non valide: tra 0 e 24.',
  },
  refusalHeading: {
    fr: 'Veuillez corriger les lignes suivantes avant enregistrement :',
    de: 'Bitte korrigieren Sie vor dem Speichern die folgenden Zeilen:',
    it: 'Correggi le righe seguenti prima di salvare:',
  },
  // Saved-days list.
  hintPreview: {
    fr: 'Aperçu en direct — appuyez sur « Enregistrer toute la grille » pour valider.',
    de: 'Live-Vorschau — « Ganzes Raster speichern » drücken, um zu bestätigen.',
    it: 'Anteprima live — premi « Salva tutta la griglia » per confermare.',
  },
  hintGridSaved: {
    fr: 'Journées enregistrées — aucune modification en attente.',
    de: 'Tage gespeichert — keine ausstehenden Änderungen.',
    it: 'Giornate salvate — nessuna modifica in sospeso.',
  },
  hintSaved: { fr: 'Journées enregistrées', de: 'Gespeicherte Tage', it: 'Giornate salvate' },
  overlap: { fr: 'Chevauchement', de: 'Überschneidung', it: 'Sovrapposizione' },
  noContractWord: { fr: 'Aucun contrat', de: 'Kein Vertrag', it: 'Nessun contratto' },
  pending: { fr: 'à valider', de: 'zu bestätigen', it: 'da confermare' },
  savedWord: { fr: 'enregistré', de: 'gespeichert', it: 'salvato' },
  emptyList: {
    fr: 'Aucune journée. Commencez par créer un contrat puis saisir vos heures.',
    de: 'Keine Tage. Erstellen Sie zuerst einen Vertrag und erfassen Sie danach Ihre Stunden.',
    it: 'Nessuna giornata. Crea prima un contratto e poi inserisci le ore.',
  },
});

/** @typedef {keyof typeof HOURS_TEXTS} HoursTextKey */

/**
 * The text in the given language; any language other than de and it takes French.
 * @param {HoursTextKey} key
 * @param {string} [lang]
 */
export function hoursText(key, lang = appLang) {
  /** @type {Forms} */
  const forms = HOURS_TEXTS[key];
  return lang === 'de' || lang === 'it' ? forms[lang] : forms.fr;
}

/**
 * "{n} journée(s)" in the interface language.
 * @param {number} n
 * @param {string} [lang]
 */
export function dayCountText(n, lang = appLang) {
  if (lang === 'de') return `${n} Tag(e)`;
  if (lang === 'it') return `${n} giorno/i`;
  return `${n} journée(s)`;
}

/**
 * The grid's summary line.
 * @param {{ month: string, n: number, saved: number, filled: number, total: string }} v
 * @param {string} [lang]
 */
export function summaryText({ month, n, saved, filled, total }, lang = appLang) {
  if (lang === 'de') return `${month} · ${n} Tage · ${saved} bereits gespeichert · ${filled} ausgefüllt · ${total} im Raster vorgesehen.`;
  if (lang === 'it') return `${month} · ${n} giorni · ${saved} già salvati · ${filled} compilati · ${total} previsti nella griglia.`;
  return `${month} · ${n} jours · ${saved} déjà enregistrés · ${filled} renseignés · ${total} prévus dans la grille.`;
}

/**
 * One line of the list a save refuses with, in the interface language.
 * @param {'unreadable' | 'range' | 'noContract' | 'notCovering'} reason
 * @param {string} date
 * @param {string} [typed] the refused hours text, for unreadable hours
 * @param {string} [lang]
 */
export function blockedLineText(reason, date, typed = '', lang = appLang) {
  if (lang === 'de') {
    if (reason === 'unreadable') return `${date}: Stunden nicht lesbar «${typed}» (z. B. 8,5 oder 8:30)`;
    if (reason === 'range') return `${date}: ungültige Stunden (0 bis 24)`;
    if (reason === 'noContract') return `${date}: kein gültiger Vertrag für dieses Datum`;
    return `${date}: der gewählte Vertrag deckt dieses Datum nicht ab`;
  }
  if (lang === 'it') {
    if (reason === 'unreadable') return `${date}: ore illeggibili «${typed}» (ad es. 8,5 o 8:30)`;
    if (reason === 'range') return `${date}: ore non valide (da 0 a 24)`;
    if (reason === 'noContract') return `${date}: nessun contratto valido per questa data`;
    return `${date}: il contratto selezionato non copre questa data`;
  }
  if (reason === 'unreadable') return `${date} : heures illisibles « ${typed} » (ex. 8,5 ou 8:30)`;
  if (reason === 'range') return `${date} : heures invalides (0 à 24)`;
  if (reason === 'noContract') return `${date} : aucun contrat valide pour cette date`;
  return `${date} : le contrat sélectionné ne couvre pas cette date`;
}
