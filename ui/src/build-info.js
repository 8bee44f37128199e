// Texts of the build (set by build.mjs from the environment): the maker's site name and address.

/* global __VELMORA_SITE_NAME__, __VELMORA_SITE_URL__ */
export const SITE_NAME = typeof __VELMORA_SITE_NAME__ === 'string' ? __VELMORA_SITE_NAME__ : 'Velmora';
export const SITE_URL = typeof __VELMORA_SITE_URL__ === 'string' ? __VELMORA_SITE_URL__ : 'https://velmora.ir';
