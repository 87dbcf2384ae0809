// The show's data files: fetched from beside the page, and put in the folder a show reads from,
// the page's own or that of the show the clips' worker runs.

const kDataFiles = Array.from({ length: 18 }, (_, i) => `ZAVRO.${String(i + 1).padStart(3, '0')}`);

// Every data file, fetched at once and all together: [name, bytes] for those the server has.
export async function fetchDataFiles() {
  const files = await Promise.all(kDataFiles.map(async (name) => {
    const response = await fetch(name, { cache: 'no-cache' });
    // A missing file stays missing, as in a folder on disk: the show reports it.
    return response.ok ? [name, new Uint8Array(await response.arrayBuffer())] : null;
  }));
  return files.filter(Boolean);
}

export function putDataFiles(zavro, files) {
  for (const [name, bytes] of files) {
    const pointer = zavro._malloc(Math.max(bytes.length, 1));
    zavro.HEAPU8.set(bytes, pointer);
    zavro.ccall('zavro_put_file', null, ['string', 'number', 'number'], [name, pointer, bytes.length]);
    zavro._free(pointer);
  }
}
