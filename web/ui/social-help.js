// @ts-check
// Fold-out help beside the five employee deduction fields of the contract form.
import { appLang } from './format.js';
import { applyElementLanguages } from './i18n.js';

/** @typedef {{ heading: Record<string, string>, text: Record<string, string> }} SocialHelp */

/** @type {Readonly<Record<string, SocialHelp>>} */
export const SOCIAL_HELP = Object.freeze({
  ahv: {
    heading: { fr: 'AVS / AI / APG', de: 'AHV / IV / EO', it: 'AVS / AI / IPG' },
    text: {
      fr: 'L’AVS finance les rentes de vieillesse et de survivants, l’AI l’assurance-invalidité et les APG les allocations pour perte de gain. La cotisation salariale est calculée sur le salaire soumis à l’AVS. Le taux légal peut varier selon l’année.',
      de: 'AHV finanziert Alters- und Hinterlassenenrenten, IV die Invalidenversicherung und EO den Erwerbsersatz. Der Arbeitnehmerbeitrag wird auf dem AHV-pflichtigen Lohn berechnet. Der gesetzliche Satz kann sich je nach Jahr ändern.',
      it: 'L’AVS finanzia le rendite di vecchiaia e per superstiti, l’AI l’assicurazione invalidità e le IPG le indennità per perdita di guadagno. Il contributo del dipendente si calcola sul salario soggetto all’AVS. L’aliquota legale può variare secondo l’anno.',
    },
  },
  alv: {
    heading: { fr: 'Assurance chômage (AC)', de: 'Arbeitslosenversicherung (ALV)', it: 'Assicurazione disoccupazione (AD)' },
    text: {
      fr: 'L’AC couvre le risque de chômage selon les conditions légales. La retenue dépend du salaire soumis à cotisation et du plafond annuel applicable. Vérifiez l’année du barème et la fiche de paie.',
      de: 'Die ALV sichert unter gesetzlichen Voraussetzungen gegen Arbeitslosigkeit ab. Der Abzug richtet sich nach dem beitragspflichtigen Lohn und der geltenden jährlichen Beitragsobergrenze. Beitragsjahr und Lohnabrechnung prüfen.',
      it: 'L’AD copre il rischio di disoccupazione alle condizioni di legge. La trattenuta dipende dal salario soggetto a contributi e dal massimale annuo applicabile. Verificare l’anno e la busta paga.',
    },
  },
  nbu: {
    heading: {
      fr: 'Accidents non professionnels (NBU/AANP)',
      de: 'Nichtberufsunfall (NBU)',
      it: 'Infortuni non professionali (INP)',
    },
    text: {
      fr: 'L’assurance NBU couvre les accidents en dehors du travail, lorsque les conditions de couverture sont remplies, notamment selon le temps de travail hebdomadaire. Le taux varie selon l’assureur et l’employeur ; il est souvent à la charge du salarié.',
      de: 'Die NBU-Versicherung deckt Unfälle ausserhalb der Arbeit, sofern die Voraussetzungen, insbesondere zur wöchentlichen Arbeitszeit, erfüllt sind. Der Prämiensatz hängt von Versicherer und Arbeitgeber ab; die Prämie trägt häufig der Arbeitnehmer.',
      it: 'L’assicurazione INP copre gli infortuni fuori dal lavoro se sussistono le condizioni, in particolare quelle relative all’orario settimanale. Il premio varia secondo assicuratore e datore di lavoro ed è spesso a carico del dipendente.',
    },
  },
  ktg: {
    heading: {
      fr: 'Indemnités journalières maladie (KTG/IJM)',
      de: 'Krankentaggeldversicherung (KTG)',
      it: 'Indennità giornaliera per malattia (IGM)',
    },
    text: {
      fr: 'L’IJM/KTG vise à compenser une perte de salaire en cas de maladie selon la police et la convention collective applicables. Le taux et la répartition employeur/salarié dépendent du contrat : ce n’est pas un taux légal unique.',
      de: 'Die KTG-Versicherung kann den Lohnausfall bei Krankheit gemäss Versicherungsvertrag und anwendbarem Gesamtarbeitsvertrag abdecken. Beitragssatz und Aufteilung zwischen Arbeitgeber und Arbeitnehmer sind vertragsabhängig.',
      it: 'L’IGM può compensare la perdita di salario in caso di malattia secondo la polizza e il contratto collettivo applicabile. Aliquota e ripartizione tra datore di lavoro e dipendente dipendono dal contratto.',
    },
  },
  vollzug: {
    heading: {
      fr: 'Contribution professionnelle / CCT',
      de: 'Vollzugskostenbeitrag / GAV',
      it: 'Contributo di applicazione / CCL',
    },
    text: {
      fr: 'Cette contribution peut financer l’application et le contrôle de la convention collective ainsi que des mesures de formation. Elle dépend de la CCT applicable : vérifiez son assiette et le taux indiqué sur la fiche de paie.',
      de: 'Dieser Beitrag kann den Vollzug und die Kontrolle des Gesamtarbeitsvertrags sowie Weiterbildungen finanzieren. Er hängt vom anwendbaren GAV ab; Grundlage und Satz auf der Lohnabrechnung prüfen.',
      it: 'Il contributo può finanziare l’applicazione e il controllo del contratto collettivo e la formazione. Dipende dal CCL applicabile: verificare la base di calcolo e l’aliquota nella busta paga.',
    },
  },
});

const FALLBACK_LABEL = 'Cotisations';

/**
 * The accessible label of a help button: the panel's heading in the
 * interface language, else "Cotisations".
 * @param {string} kind
 * @param {string} [lang]
 */
export function socialHelpLabel(kind, lang = appLang) {
  const heading = Object.hasOwn(SOCIAL_HELP, kind) ? SOCIAL_HELP[kind].heading : undefined;
  return (heading && (heading[lang] || heading.fr)) || FALLBACK_LABEL;
}

/**
 * Fills the panels (three-language attributes, shown by the language pass)
 * and names the buttons in the interface language.
 * @param {ParentNode} root
 */
export function paintSocialHelp(root) {
  for (const btn of root.querySelectorAll('[data-social-help]')) {
    const kind = /** @type {HTMLElement} */ (btn).dataset.socialHelp ?? '';
    const label = socialHelpLabel(kind);
    btn.setAttribute('aria-label', label);
    btn.setAttribute('title', label);
    const panel = document.getElementById(`tavorin-social-${kind}`);
    const help = Object.hasOwn(SOCIAL_HELP, kind) ? SOCIAL_HELP[kind] : undefined;
    if (!panel || !help || panel.childElementCount) continue;
    for (const [tag, texts] of /** @type {const} */ ([
      ['strong', help.heading],
      ['p', help.text],
    ])) {
      const el = document.createElement(tag);
      for (const lang of ['fr', 'de', 'it']) el.setAttribute(`data-exp-${lang}`, texts[lang]);
      panel.append(el);
    }
  }
  applyElementLanguages(root);
}

/**
 * Shows or hides the panel of a help button and sets its expanded state.
 * @param {HTMLElement} btn
 */
export function toggleSocialHelp(btn) {
  const panel = document.getElementById(`tavorin-social-${btn.dataset.socialHelp ?? ''}`);
  if (!panel) return;
  panel.hidden = !panel.hidden;
  btn.setAttribute('aria-expanded', String(!panel.hidden));
}
