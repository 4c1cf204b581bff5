// The plant board: a tile per line, live from the server's event stream, and a line page.
'use strict';

(() => {
  const idiomas = ['pt', 'es', 'en'];
  let textos = {};
  let idioma = 'pt';
  let planta = null;
  let desvio = 0; // browser clock minus server clock, ms
  let linhaAberta = null;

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
    criar('span', 'nome', link, `${l.id} · ${l.descricao}`);
    figura(link, 'estado', l.estado, t(l.estado)).classList.add('estado');

    const idade = campo(a, t('ultimaCaixa'));
    const e = figura(idade, 'ultimaCaixa', l.ultimaCaixa || '', '');
    e.classList.add('idade');
    const ciclo = campo(a, `${t('inicio')} / ${t('parada')}`);
    figura(ciclo, 'ultimoInicio', l.ultimoInicio || '', hora(l.ultimoInicio));
    criar('span', '', ciclo, ' / ');
    figura(ciclo, 'ultimaParada', l.ultimaParada || '', hora(l.ultimaParada));

    const hoje = campo(a, t('hoje'));
    figura(hoje, 'caixas', l.caixas, num(l.caixas));
    criar('span', 'unidade', hoje, ` ${t('caixas')} · `);
    figura(hoje, 'kg', l.kg.toFixed(3), num(l.kg, 1));
    criar('span', 'unidade', hoje, ' kg');

    const hora1 = campo(a, t('ultimaHora'));
    figura(hora1, 'caixasHora', l.caixasHora, num(l.caixasHora));
    criar('span', 'unidade', hora1, ` ${t('caixas')} · `);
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

  function atualizarIdades() {
    const agora = Date.now() - desvio;
    document.getElementById('relogio').textContent =
      new Date(agora).toLocaleTimeString(idioma);
    for (const e of document.querySelectorAll('[data-fig="ultimaCaixa"]')) {
      const t0 = instante(e.dataset.valor);
      e.textContent = isNaN(t0) ? t('nenhuma') : t('ha', duracao(agora - t0));
    }
  }

  function mostrarPlanta() {
    if (!planta) return;
    const grade = document.getElementById('planta');
    grade.replaceChildren(...planta.linhas.map(tile));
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
      l.recusas.map(r => ({rotulo: `ERROR_${String(r.codigo).padStart(4, '0')}`,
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
    document.getElementById('planta').hidden = linhaAberta !== null;
    document.getElementById('linha').hidden = linhaAberta === null;
    document.getElementById('voltar').hidden = linhaAberta === null;
    if (linhaAberta !== null) mostrarLinha(linhaAberta);
  }

  function conectar() {
    const estado = document.getElementById('conexao');
    const fluxo = new EventSource('/events');
    fluxo.onopen = () => { estado.textContent = t('aoVivo'); estado.className = 'conexao ok'; };
    fluxo.onerror = () => {
      estado.textContent = t('semConexao');
      estado.className = 'conexao alerta';
    };
    fluxo.onmessage = (ev) => {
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
