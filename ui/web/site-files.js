// Where the web edition keeps each shipped data file, relative to the site's folder (and so to the worker,
// which sits in it wherever that is served from): gzip-compressed, the word lists front-coded before that.

export const FRONT_CODED = ['words.txt', 'common-words.txt'];

export function siteFile(name) {
  return FRONT_CODED.includes(name) ? `data/${name}.front.gz` : `data/${name}.gz`;
}
