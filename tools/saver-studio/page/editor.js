// The page's editing controls: the selected picture's settings and the rest of a saver.
import './picture-settings.js';
import './saver-parts.js';
import './logos.js';
import './tracks.js';
