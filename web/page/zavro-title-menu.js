// The title screen's menu without a keyboard: while the title waits for its key, a tap or a
// click on a menu line of the picture presses that line's key, and the seven choices stand as
// buttons beside or under the picture, gone once a key is taken. The show's code gives the
// menu's words and tells which line lies under a pixel of the shipped title picture
// (TitleMenuMain.cpp); a title picture of the user's own gets the buttons alone.

const kPictureWidth = 320;
const kPictureHeight = 200;

// `press(key)` hears of every key chosen.
export function createTitleMenu(zavro, canvas, menu, press) {
  let waiting = false;

  for (const line of zavro.UTF8ToString(zavro._zavro_title_menu_lines()).trim().split('\n')) {
    const [key, name, detail] = line.split('\t');
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.key = key;
    const keyText = document.createElement('b');
    keyText.textContent = key;
    const detailText = document.createElement('small');
    detailText.textContent = detail;
    button.append(keyText, ` ${name} `, detailText);
    button.addEventListener('click', () => choose(key));
    menu.append(button);
  }

  // The key of the line under the event's point, as the picture is drawn at any scale; null
  // off the lines.
  function keyUnder(event) {
    if (!waiting) return null;
    const box = canvas.getBoundingClientRect();
    const x = Math.floor(((event.clientX - box.left) / box.width) * kPictureWidth);
    const y = Math.floor(((event.clientY - box.top) / box.height) * kPictureHeight);
    const code = zavro._zavro_title_key_at(x, y);
    return code === 0 ? null : String.fromCharCode(code);
  }

  function choose(key) {
    if (!waiting) return;
    show(false);
    press(key);
  }

  function show(shown) {
    waiting = shown;
    menu.hidden = !shown;
    if (!shown) canvas.style.cursor = '';
  }

  // A click is what a tap ends in too, and the gesture that lets the page start its sound.
  canvas.addEventListener('click', (event) => {
    const key = keyUnder(event);
    if (key !== null) choose(key);
  });
  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'mouse') canvas.style.cursor = keyUnder(event) === null ? '' : 'pointer';
  });

  return {
    // The title waits for its key, or no longer.
    waits: show,
  };
}
