// The rasteriser and the PDF writer, built as a script of their own next to
// the page and loaded on the first PDF (see report-output.js), so their
// ~800 KB of code cost nothing at start-up.
import html2canvas from 'html2canvas';
import { jsPDF } from 'jspdf';

/** @type {any} */
const g = globalThis;
if (typeof g.html2canvas !== 'function') g.html2canvas = html2canvas;
if (typeof g.jspdf?.jsPDF !== 'function') g.jspdf = { jsPDF };
