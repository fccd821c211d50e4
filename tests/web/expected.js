// The texts the form must show, and the refused ＧＲＡＦs, from the tables
// every view's tests share.
import fs from 'node:fs';

const table = (name) => JSON.parse(fs.readFileSync(new URL(`../form/${name}`, import.meta.url), 'utf8'));

export const texts = table('texts.json');
export const refusals = table('refusals.json').rows;

// A text of the table with each {name} in it replaced by its figure.
export const filled = (text, figures) =>
  Object.entries(figures).reduce((result, [name, figure]) => result.replace(`{${name}}`, figure), text);

// How the description tells one curve, from the figures a person expects.
export const told = (deviation, mean, peak) => filled(texts.curve, { deviation, mean, peak });
