// Texts of the build, set by build.mjs from build-facts.json (CMake's copy carries -DVELMORA_SITE_NAME):
// the maker's site name and address. The fallbacks only serve tests that load the sources unbundled.

/* global __VELMORA_SITE_NAME__, __VELMORA_SITE_URL__ */
export const SITE_NAME = typeof __VELMORA_SITE_NAME__ === 'string' ? __VELMORA_SITE_NAME__ : 'Velmora';
export const SITE_URL = typeof __VELMORA_SITE_URL__ === 'string' ? __VELMORA_SITE_URL__ : 'https://velmora.ir';
