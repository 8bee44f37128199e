// Entry point: builds the page once; everything after that is driven by render().

import { render } from './render.js';

render();
