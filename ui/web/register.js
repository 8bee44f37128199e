// Lets the web edition open with no network after its first visit (see service-worker.js).
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service-worker.js').catch(() => { /* served without a secure context */ });
  });
}
