// Entry point: builds the page once; everything after that is driven by render().

import { render, syncDictionaryStatus } from './render.js';

render();
syncDictionaryStatus();
