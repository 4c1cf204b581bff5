// The plant board: a tile per line, live from the server's event stream, and a line page.
'use strict';

(() => {
  const idiomas = ['pt', 'es', 'en'];
  let textos = {};
  let idioma = 'pt';
  let planta = null;
  let desvio = 0; // browser clock minus server clock, ms
  let linhaAberta = null;
  let parede = false;      // the wall view: every line on one screen, seen from afar
  let paginaMostrada = 0;
  let ultimoDado = 0;      // Date.now() of the stream's last event
  let espera = 1000;       // before the next attempt to reconnect, doubling up to 15 s
  const MsSemDados = 10000;
  const PorPagina = 24;
  const MsPorPagina = 15000;

  function escolherIdioma() {
    for (const l of navigator.languages || [navigator.language || 'pt']) {
      const base = String(l).slice(0, 2).toLowerCase();
      if (idiomas.includes(base)) return base;
    }
    return 'pt';
  }

  function t(chave, ...args) {
    let s = textos[chave] || chave;
    args.forEach((a, i) => { s = s.replace(`{${i}}`, a); });
    return s;
  }

  // "1 box", "2 boxes", "0 boxes" in all three languages (a plural rule would make it
  // "0 caixa" in Portuguese).
  const caixasDe = (n) => (Number(n) === 1 ? t('caixa1') : t('caixas'));

  const num = (v, casas) => new Intl.NumberFormat(idioma, {
    minimumFractionDigits: casas || 0, maximumFractionDigits: casas || 0}).format(v);

  function instante(texto) { return texto ? Date.parse(texto) : NaN; }

  function hora(texto) {
    const d = new Date(instante(texto));
    return isNaN(d) ? '—' : d.toLocaleTimeString(idioma, {hour: '2-digit', minute: '2-digit'});
  }

  function duracao(ms) {
    const s = Math.max(0, Math.round(ms / 1000));
    if (s < 60) return `${s} s`;
    if (s < 3600) return `${Math.floor(s / 60)} min`;
    return `${Math.floor(s / 3600)} h ${Math.floor((s % 3600) / 60)} min`;
  }

  function criar(tag, classe, pai, conteudo) {
    const e = document.createElement(tag);
    if (classe) e.className = classe;
    if (conteudo !== undefined) e.textContent = conteudo;
    if (pai) pai.appendChild(e);
    return e;
  }

  // A figure the tests read back: shown formatted, kept raw in data-valor.
  function figura(pai, nome, valor, mostrado) {
    const e = criar('span', 'valor', pai, mostrado);
    e.dataset.fig = nome;
    e.dataset.valor = String(valor);
    return e;
  }

  function campo(pai, rotulo) {
    const d = criar('div', 'campo', pai);
    criar('span', 'rotulo', d, rotulo);
    return d;
  }

  function tile(l) {
    const a = document.createElement('article');
    a.className = `tile ${l.estado}`;
    a.dataset.linha = String(l.id);
    a.dataset.estado = l.estado;
    const link = criar('a', 'cabeca', a);
    link.href = `#/line/${l.id}`;
    criar('span', 'nome', link, `${l.id} · ${l.descricao}`).title = l.descricao;
    figura(link, 'estado', l.estado, t(l.estado)).classList.add('estado');
    if (l.ultimaRecusa) criar('div', 'ultima-recusa', a, l.ultimaRecusa.texto).title =
      l.ultimaRecusa.texto;

    const idade = campo(a, t('ultimaCaixa'));
    const e = figura(idade, 'ultimaCaixa', l.ultimaCaixa || '', '');
    e.classList.add('idade');
    const ciclo = campo(a, `${t('inicio')} / ${t('parada')}`);
    figura(ciclo, 'ultimoInicio', l.ultimoInicio || '', hora(l.ultimoInicio));
    criar('span', '', ciclo, ' / ');
    figura(ciclo, 'ultimaParada', l.ultimaParada || '', hora(l.ultimaParada));

    const hoje = campo(a, t('hoje'));
    figura(hoje, 'caixas', l.caixas, num(l.caixas));
    criar('span', 'unidade', hoje, ` ${caixasDe(l.caixas)} · `);
    figura(hoje, 'kg', l.kg.toFixed(3), num(l.kg, 1));
    criar('span', 'unidade', hoje, ' kg');

    const hora1 = campo(a, t('ultimaHora'));
    figura(hora1, 'caixasHora', l.caixasHora, num(l.caixasHora));
    criar('span', 'unidade', hora1, ` ${caixasDe(l.caixasHora)} · `);
    figura(hora1, 'kgHora', l.kgHora.toFixed(3), num(l.kgHora, 1));
    criar('span', 'unidade', hora1, ' kg');

    const rec = campo(a, t('recusas'));
    figura(rec, 'taxaRecusa', l.taxaRecusa.toFixed(1), `${num(l.taxaRecusa, 1)} %`);
    criar('span', 'unidade', rec, ` (${num(l.recusadas)})`);
    const top = criar('ol', 'top', a);
    for (const r of l.recusasTop) {
      const li = criar('li', '', top);
      li.dataset.codigo = String(r.codigo);
      li.dataset.quantidade = String(r.quantidade);
      li.title = r.texto;
      li.textContent = `${num(r.quantidade)} × ${r.texto}`;
    }

    const sob = campo(a, t('sobrepeso'));
    figura(sob, 'sobrepesoKg', l.sobrepeso.kg.toFixed(3), `${num(l.sobrepeso.kg, 3)} kg`);
    criar('span', 'unidade', sob, ` (${num(l.sobrepeso.percentual, 2)} %)`);

    const lote = campo(a, t('lote'));
    if (l.lote && l.lote.id) {
      const p = l.lote.limite > 0 ? 100 * l.lote.produzido / l.lote.limite : 0;
      figura(lote, 'loteFill', p.toFixed(1),
             `${num(l.lote.produzido, 1)} / ${num(l.lote.limite, 1)} kg`);
      const barra = criar('div', 'barra', a);
      const cheio = criar('div', 'cheio', barra);
      cheio.style.width = `${Math.min(100, p)}%`;
    } else {
      figura(lote, 'loteFill', '', t('semLote'));
    }

    const integ = campo(a, t('integracao'));
    figura(integ, 'modo', l.contingencia ? 'contingency' : 'online',
           l.contingencia ? t('contingencia') : t('online'))
      .classList.add(l.contingencia ? 'alerta' : 'ok');
    if (l.contingencia) {
      criar('span', '', integ, ' · ');
      figura(integ, 'pendentes', l.pendentes, t('pendentes', num(l.pendentes)));
    }
    return a;
  }

  // A row whose text carries no code reads as such, not as "ERROR_00-1".
  function rotuloDoCodigo(codigo) {
    return codigo >= 0 ? `ERROR_${String(codigo).padStart(4, '0')}` : t('codigoIlegivel');
  }

  // The wall's tile: the line, its state, today's boxes and kg and the last box's age, big
  // enough to read across the hall; a stopped line says what refused last.
  function tileParede(l) {
    const a = document.createElement('article');
    a.className = `tile ${l.estado}`;
    a.dataset.linha = String(l.id);
    a.dataset.estado = l.estado;
    const nome = criar('a', 'nome', a, `${l.id} · ${l.descricao}`);
    nome.href = `#/line/${l.id}`;
    nome.title = l.descricao;
    figura(a, 'estado', l.estado, t(l.estado)).className = 'estado';
    const cx = criar('div', 'medida', a);
    figura(cx, 'caixas', l.caixas, num(l.caixas));
    criar('span', 'unidade', cx, ` ${caixasDe(l.caixas)}`);
    const kg = criar('div', 'medida', a);
    figura(kg, 'kg', l.kg.toFixed(3), num(l.kg, 1));
    criar('span', 'unidade', kg, ' kg');
    const idade = criar('div', 'medida', a);
    figura(idade, 'ultimaCaixa', l.ultimaCaixa || '', '').classList.add('idade');
    const recusa = criar('div', 'ultima-recusa', a, l.ultimaRecusa ? l.ultimaRecusa.texto : '');
    if (l.ultimaRecusa) recusa.title = l.ultimaRecusa.texto;
    return a;
  }

  function paginaDaParede() {
    const paginas = Math.max(1, Math.ceil(planta.linhas.length / PorPagina));
    return Math.floor(Date.now() / MsPorPagina) % paginas;
  }

  function horaLocal(ms) {
    return new Date(ms).toLocaleTimeString(idioma, {hour: '2-digit', minute: '2-digit'});
  }

  // No event for a while (the board or the network is down): figures that may be old say so.
  function marcarSemDados() {
    const velho = ultimoDado > 0 && Date.now() - ultimoDado > MsSemDados;
    document.body.classList.toggle('sem-dados', velho);
    if (!velho) return;
    const texto = t('semDadosDesde', horaLocal(ultimoDado - desvio));
    for (const a of document.querySelectorAll('article.tile')) {
      a.classList.add('sem-dados');
      const e = a.querySelector('[data-fig="estado"]');
      if (e) e.textContent = texto;
    }
  }

  function atualizarIdades() {
    const agora = Date.now() - desvio;
    document.getElementById('relogio').textContent =
      new Date(agora).toLocaleTimeString(idioma);
    for (const e of document.querySelectorAll('[data-fig="ultimaCaixa"]')) {
      const t0 = instante(e.dataset.valor);
      e.textContent = isNaN(t0) ? t('nenhuma') : t('ha', duracao(agora - t0));
    }
    if (parede && planta && paginaDaParede() !== paginaMostrada) mostrarPlanta();
    marcarSemDados();
  }

  function mostrarPlanta() {
    if (!planta) return;
    const grade = document.getElementById('planta');
    if (parede) {
      paginaMostrada = paginaDaParede();
      const linhas = planta.linhas.slice(paginaMostrada * PorPagina,
                                         (paginaMostrada + 1) * PorPagina);
      // Columns for tiles a little wider than tall on a landscape screen.
      const colunas = Math.max(1, Math.min(linhas.length, Math.ceil(Math.sqrt(linhas.length * 1.5))));
      grade.style.setProperty('--colunas', colunas);
      grade.style.setProperty('--filas', Math.max(1, Math.ceil(linhas.length / colunas)));
      grade.replaceChildren(...linhas.map(tileParede));
    } else {
      grade.replaceChildren(...planta.linhas.map(tile));
    }
    grade.dataset.versao = planta.agora;
    atualizarIdades();
  }

  async function mostrarLinha(id) {
    const resposta = await fetch(`/api/line/${id}`, {credentials: 'same-origin'});
    if (!resposta.ok) return;
    const l = await resposta.json();
    if (linhaAberta !== id) return;
    document.getElementById('linha-nome').textContent = `${l.id} · ${l.descricao}`;
    Graficos.colunas(document.getElementById('g-intervalos'),
      l.intervalos.map(i => ({inicio: i.inicio, partes: [
        {valor: i.gravadas, classe: 'gravada'}, {valor: i.recusadas, classe: 'recusa'}]})),
      c => hora(c.inicio));
    Graficos.barras(document.getElementById('g-recusas'),
      l.recusas.map(r => ({rotulo: rotuloDoCodigo(r.codigo),
                           valor: r.quantidade, titulo: r.texto})));
    const p = l.pesos || {};
    const legenda = document.getElementById('pesos-legenda');
    if (p.faixas) {
      const limites = [{valor: p.minimo, classe: 'limite'}, {valor: p.maximo, classe: 'limite'}];
      if (p.alvo !== null && p.alvo !== undefined) limites.push({valor: p.alvo, classe: 'alvo'});
      Graficos.histograma(document.getElementById('g-pesos'), p, limites);
      legenda.textContent = `${p.produto} ${p.descricao} · ${t('minimo')} ${num(p.minimo, 3)}` +
        ` · ${t('maximo')} ${num(p.maximo, 3)} · ${num(p.abaixo)} ${t('abaixo')}` +
        ` · ${num(p.acima)} ${t('acima')}`;
    } else {
      document.getElementById('g-pesos').replaceChildren();
      legenda.textContent = t('semDados');
    }
    const corpo = document.querySelector('#ultimas tbody');
    corpo.replaceChildren(...l.ultimas.map(c => {
      const tr = document.createElement('tr');
      tr.dataset.id = String(c.id);
      if (c.codigo >= 0) tr.className = c.codigo === 5 ? 'usada' : 'erro';
      criar('td', '', tr, hora(c.momento));
      criar('td', '', tr, c.caixa || '');
      criar('td', '', tr, c.produto || '');
      criar('td', 'numero', tr, c.peso === null ? '' : num(c.peso, 3));
      criar('td', '', tr, c.mensagem || '');
      return tr;
    }));
  }

  function rota() {
    const m = /^#\/line\/(\d+)$/.exec(location.hash);
    linhaAberta = m ? Number(m[1]) : null;
    const eraParede = parede;
    parede = location.hash === '#/wall';
    document.body.classList.toggle('parede', parede);
    if (eraParede !== parede) mostrarPlanta();
    document.getElementById('planta').hidden = linhaAberta !== null;
    document.getElementById('linha').hidden = linhaAberta === null;
    document.getElementById('voltar').hidden = linhaAberta === null;
    if (linhaAberta !== null) mostrarLinha(linhaAberta);
  }

  // The stream was refused (the session is gone after a restart, an expiry, an eviction) or
  // failed: a session that is gone means signing in again; anything else, another try later.
  async function tentarDeNovo() {
    try {
      const r = await fetch('/api/plant', {method: 'HEAD', credentials: 'same-origin',
                                           cache: 'no-store'});
      if (r.status === 401) {
        location.reload();
        return;
      }
    } catch (e) {
      // The board is not back yet.
    }
    conectar();
  }

  function conectar() {
    const estado = document.getElementById('conexao');
    const fluxo = new EventSource('/events');
    fluxo.onopen = () => {
      espera = 1000;
      estado.textContent = t('aoVivo');
      estado.className = 'conexao ok';
    };
    fluxo.onerror = () => {
      estado.textContent = t('semConexao');
      estado.className = 'conexao alerta';
      // Our own tries instead of the browser's fixed ones: waits that double, and a refused
      // stream (it stays closed) looked into.
      fluxo.close();
      setTimeout(tentarDeNovo, espera);
      espera = Math.min(15000, espera * 2);
    };
    fluxo.addEventListener('sinal', () => { ultimoDado = Date.now(); });
    fluxo.onmessage = (ev) => {
      ultimoDado = Date.now();
      planta = JSON.parse(ev.data);
      desvio = Date.now() - instante(planta.agora);
      mostrarPlanta();
      if (linhaAberta !== null) mostrarLinha(linhaAberta);
    };
  }

  async function iniciar() {
    idioma = escolherIdioma();
    document.documentElement.lang = idioma;
    textos = await (await fetch(`/i18n/${idioma}.json`, {credentials: 'same-origin'})).json();
    for (const e of document.querySelectorAll('[data-t]')) e.textContent = t(e.dataset.t);
    document.title = t('titulo');
    window.addEventListener('hashchange', rota);
    rota();
    conectar();
    setInterval(atualizarIdades, 1000);
  }

  iniciar();
})();
