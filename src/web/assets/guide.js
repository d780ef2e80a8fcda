// The guide page: reads the guide's Markdown (embedded in the server like this script) and
// draws it as a page. It knows the Markdown the guide is written in: headings, paragraphs,
// lists with indented continuations, tables, fenced examples, `code`, **bold** and links.
// Everything is built as elements and text nodes, never as markup from the text.

const guide = document.getElementById('guide');

// The id GitHub gives a heading, so the guide's own links (#the-stud-range-hand) work.
function slug(text) {
  return text.toLowerCase().replace(/[^\p{L}\p{N} _-]/gu, '').trim().replace(/ /g, '-');
}

// Inline text: `code` first (nothing inside it is read), then links and **bold**.
function inline(text) {
  const nodes = [];
  text.split(/(`[^`]*`)/).forEach((part, i) => {
    if (i % 2 === 1) {
      const code = document.createElement('code');
      code.textContent = part.slice(1, -1);
      nodes.push(code);
    } else {
      nodes.push(...linksAndBold(part));
    }
  });
  return nodes;
}

function linksAndBold(text) {
  const nodes = [];
  const pattern = /\[([^\]]+)\]\(([^)\s]+)\)|\*\*([^*]+)\*\*/g;
  let at = 0;
  for (const match of text.matchAll(pattern)) {
    if (match.index > at) nodes.push(document.createTextNode(text.slice(at, match.index)));
    if (match[1] !== undefined) {
      const link = document.createElement('a');
      link.href = match[2];
      link.append(...linksAndBold(match[1]));
      nodes.push(link);
    } else {
      const strong = document.createElement('strong');
      strong.append(...linksAndBold(match[3]));
      nodes.push(strong);
    }
    at = match.index + match[0].length;
  }
  if (at < text.length) nodes.push(document.createTextNode(text.slice(at)));
  return nodes;
}

const cells = (row) => row.trim().replace(/^\||\|$/g, '').split('|').map((cell) => cell.trim());

function table(rows) {
  const wrap = document.createElement('div');
  wrap.className = 'table-wrap';
  const element = document.createElement('table');
  const head = element.createTHead().insertRow();
  for (const cell of cells(rows[0])) {
    const th = document.createElement('th');
    th.append(...inline(cell));
    head.append(th);
  }
  const body = element.createTBody();
  for (const row of rows.slice(2)) {
    const tr = body.insertRow();
    for (const cell of cells(row)) tr.insertCell().append(...inline(cell));
  }
  wrap.append(element);
  return wrap;
}

const isTableStart = (lines, i) => lines[i].startsWith('|') && /^\|[\s|:-]+\|$/.test(lines[i + 1] ?? '');

// The blocks of `lines` (already without the indentation of the list item they are in).
function blocks(lines) {
  const out = [];
  let i = 0;
  while (i < lines.length) {
    const line = lines[i];
    if (line.trim() === '') {
      i += 1;
    } else if (line.startsWith('```')) {
      const code = [];
      for (i += 1; i < lines.length && !lines[i].startsWith('```'); i += 1) code.push(lines[i]);
      i += 1;
      const pre = document.createElement('pre');
      const element = document.createElement('code');
      element.textContent = code.join('\n');
      pre.append(element);
      out.push(pre);
    } else if (/^#{1,6} /.test(line)) {
      const [, marks, text] = line.match(/^(#{1,6}) (.*)$/);
      const heading = document.createElement(`h${marks.length}`);
      heading.id = slug(text);
      heading.append(...inline(text));
      out.push(heading);
      i += 1;
    } else if (isTableStart(lines, i)) {
      const rows = [];
      for (; i < lines.length && lines[i].startsWith('|'); i += 1) rows.push(lines[i]);
      out.push(table(rows));
    } else if (line.startsWith('- ')) {
      const list = document.createElement('ul');
      while (i < lines.length && lines[i].startsWith('- ')) {
        const item = [lines[i].slice(2)];
        for (i += 1; i < lines.length && (lines[i].startsWith('  ') || lines[i].trim() === ''); i += 1) {
          if (lines[i].trim() === '' && !(lines[i + 1] ?? '').startsWith('  ')) break;
          item.push(lines[i].slice(2));
        }
        const li = document.createElement('li');
        li.append(...blocks(item));
        list.append(li);
        while (i < lines.length && lines[i].trim() === '' && (lines[i + 1] ?? '').startsWith('- ')) i += 1;
      }
      out.push(list);
    } else {
      const text = [];
      for (; i < lines.length && lines[i].trim() !== '' && !lines[i].startsWith('```')
        && !/^#{1,6} /.test(lines[i]) && !lines[i].startsWith('- ') && !isTableStart(lines, i); i += 1) {
        text.push(lines[i].trim());
      }
      const paragraph = document.createElement('p');
      paragraph.append(...inline(text.join(' ')));
      out.push(paragraph);
    }
  }
  return out;
}

async function show() {
  try {
    const response = await fetch('guide.md');
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    const text = await response.text();
    guide.replaceChildren(...blocks(text.replace(/\r\n/g, '\n').split('\n')));
    const title = guide.querySelector('h1');
    if (title) document.title = title.textContent;
    if (location.hash.length > 1) document.getElementById(decodeURIComponent(location.hash.slice(1)))?.scrollIntoView();
  } catch (error) {
    const message = document.createElement('p');
    message.textContent = `The guide could not be read (${error.message}). Is Oddsmill still running?`;
    guide.replaceChildren(message);
  } finally {
    guide.removeAttribute('aria-busy');
  }
}

show();
