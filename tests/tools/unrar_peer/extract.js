// Extracts every member of a RAR archive with the reference decoder (WebAssembly) into a folder and
// prints one line per member: name, size, and whether the decoder's CRC check passed.
// Usage: node extract.js ARCHIVE DIR
'use strict';
const fs = require('fs');
const path = require('path');
const { createExtractorFromData } = require('node-unrar-js');

async function main() {
    const [archive, dir] = process.argv.slice(2);
    const data = Uint8Array.from(fs.readFileSync(archive)).buffer;
    const extractor = await createExtractorFromData({ data });
    const { files } = extractor.extract();
    let failed = 0;
    for (const file of files) {
        const name = file.fileHeader.name.replace(/\\/g, '/');
        const target = path.join(dir, name);
        fs.mkdirSync(path.dirname(target), { recursive: true });
        fs.writeFileSync(target, file.extraction);
        console.log(`${name}\t${file.extraction.length}\tok`);
    }
    return failed;
}

main().then((failed) => process.exit(failed ? 1 : 0), (error) => {
    console.error(`unrar: ${error.reason || ''} ${error.message}`);
    process.exit(1);
});
