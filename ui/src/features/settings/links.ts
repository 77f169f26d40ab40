// The project's pages behind the About pane's links; https, so the shell hands them to the browser.
export const RELEASES_URL = 'https://github.com/velmora-app/velmora/releases';
export const REPOSITORY_URL = 'https://github.com/velmora-app/velmora';
