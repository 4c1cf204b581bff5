-- Production, sales and label packages.

-- Bodies are checked when first called, so scripts may come in any order.
SET LOCAL check_function_bodies = off;

-- State of a production order: its latest working-hours history row.
CREATE OR REPLACE FUNCTION torva_pcp.pkg_historico_horas_tabela_pcp_situacao_tabela_pcp(
    p_id_tabela_pcp numeric) RETURNS varchar
LANGUAGE sql STABLE AS $fn$
    SELECT h.situacao FROM torva_pcp.historico_horas_tabela_pcp h
     WHERE h.id_tabela_pcp = p_id_tabela_pcp
     ORDER BY h.id_historico_horas_tabela_pcp DESC
     LIMIT 1
$fn$;

CREATE OR REPLACE FUNCTION torva_pcp.pkg_historico_horas_tabela_pcp_situacao_historico(
    p_id_tabela_pcp numeric) RETURNS varchar
LANGUAGE sql STABLE AS $fn$
    SELECT h.situacao_historico FROM torva_pcp.historico_horas_tabela_pcp h
     WHERE h.id_tabela_pcp = p_id_tabela_pcp
     ORDER BY h.id_historico_horas_tabela_pcp DESC
     LIMIT 1
$fn$;

-- Whether the session's user sees an order on a line: always on lines without shifts and for
-- orders not restricted to shifts; otherwise managers ("G") of the line, and operators whose
-- shift on the line is one of the order's. 1 offers the order, 0 hides it.
CREATE OR REPLACE FUNCTION torva_pcp.pkg_linha_producao_visualizaopturno(
    p_id_tabela_pcp numeric, p_id_linha_producao numeric, p_tipo text) RETURNS integer
LANGUAGE sql STABLE AS $fn$
    SELECT CASE
        WHEN COALESCE((SELECT lp.utiliza_turno_producao FROM torva_pcp.linha_producao lp
                        WHERE lp.id_linha_producao = p_id_linha_producao), 0) <> 1 THEN 1
        WHEN NOT EXISTS (SELECT 1 FROM torva_pcp.tabela_pcp_turno t
                          WHERE t.id_tabela_pcp = p_id_tabela_pcp) THEN 1
        WHEN EXISTS (SELECT 1 FROM torva_pcp.usuario_linha_producao u
                      WHERE u.id_linha_producao = p_id_linha_producao
                        AND upper(u.usuario) = public.torva_database_user()
                        AND (u.tipo_usuario = 'G' OR EXISTS (
                            SELECT 1 FROM torva_pcp.tabela_pcp_turno t
                             WHERE t.id_tabela_pcp = p_id_tabela_pcp
                               AND ((t.id_turno_producao = 1 AND u.turno1 = 1)
                                 OR (t.id_turno_producao = 2 AND u.turno2 = 1)
                                 OR (t.id_turno_producao = 3 AND u.turno3 = 1)
                                 OR (t.id_turno_producao = 4 AND u.turno4 = 1))))) THEN 1
        ELSE 0 END
$fn$;

-- Gross weight: the net weight plus the tare of each box (the product's production tare when
-- no tare is given).
CREATE OR REPLACE FUNCTION torva_ven.peso_bruto_produto(
    p_codigo_produto text, p_peso_liquido numeric, p_pecas numeric, p_caixas numeric,
    p_tara numeric) RETURNS numeric
LANGUAGE sql STABLE AS $fn$
    SELECT COALESCE(p_peso_liquido, 0)
           + COALESCE(p_caixas, 1)
             * COALESCE(p_tara, (SELECT p.tara_producao FROM torva_ven.produto p
                                  WHERE p.codigo_produto = p_codigo_produto), 0)
$fn$;

-- The printed number of a separation lot. In the format YYYY, YY, MM, DD and DDD stand for
-- the lot date, a run of P for the product code and a run of S for the lot sequence (both
-- padded with zeros to the run's length, never cut); the rest is copied. Default
-- "YYMMDD-SSS".
CREATE OR REPLACE FUNCTION torva_pcp.pkg_lote_separacao_etiqueta_lote(
    p_data_lote timestamp, p_codigo_produto text, p_sequencia_lote numeric, p_formatacao text)
RETURNS varchar
LANGUAGE plpgsql IMMUTABLE AS $fn$
DECLARE
    v_formato text := COALESCE(NULLIF(btrim(p_formatacao), ''), 'YYMMDD-SSS');
    v_saida text := '';
    v_tamanho int := length(v_formato);
    v_valor text;
    v_letra text;
    v_repeticoes int;
    i int := 1;
BEGIN
    IF p_data_lote IS NULL OR p_sequencia_lote IS NULL THEN
        RETURN NULL;
    END IF;
    WHILE i <= v_tamanho LOOP
        v_letra := substr(v_formato, i, 1);
        IF substr(v_formato, i, 4) = 'YYYY' THEN
            v_saida := v_saida || lpad(extract(year FROM p_data_lote)::int::text, 4, '0');
            i := i + 4;
        ELSIF substr(v_formato, i, 2) = 'YY' THEN
            v_saida := v_saida || lpad((extract(year FROM p_data_lote)::int % 100)::text, 2, '0');
            i := i + 2;
        ELSIF substr(v_formato, i, 2) = 'MM' THEN
            v_saida := v_saida || lpad(extract(month FROM p_data_lote)::int::text, 2, '0');
            i := i + 2;
        ELSIF substr(v_formato, i, 3) = 'DDD' THEN
            v_saida := v_saida || lpad(extract(doy FROM p_data_lote)::int::text, 3, '0');
            i := i + 3;
        ELSIF substr(v_formato, i, 2) = 'DD' THEN
            v_saida := v_saida || lpad(extract(day FROM p_data_lote)::int::text, 2, '0');
            i := i + 2;
        ELSIF v_letra IN ('P', 'S') THEN
            v_repeticoes := 0;
            WHILE i + v_repeticoes <= v_tamanho
                  AND substr(v_formato, i + v_repeticoes, 1) = v_letra LOOP
                v_repeticoes := v_repeticoes + 1;
            END LOOP;
            v_valor := CASE WHEN v_letra = 'P' THEN btrim(COALESCE(p_codigo_produto, ''))
                            ELSE trunc(p_sequencia_lote)::bigint::text END;
            IF length(v_valor) < v_repeticoes THEN
                v_valor := lpad(v_valor, v_repeticoes, '0');
            END IF;
            v_saida := v_saida || v_valor;
            i := i + v_repeticoes;
        ELSE
            v_saida := v_saida || v_letra;
            i := i + 1;
        END IF;
    END LOOP;
    RETURN v_saida;
END
$fn$;

-- Package variables of the lot entries: while v_cancelando_impressao is 1, a deleted lot
-- entry is recorded as a cancelled print with v_motivo_nao_impressao as its reason.
CREATE OR REPLACE FUNCTION torva_pcp.pkg_lote_entrada_set_v_cancelando_impressao(p_valor numeric)
RETURNS void
LANGUAGE plpgsql AS $fn$
BEGIN
    PERFORM set_config('torva_pcp.v_cancelando_impressao',
                       CASE WHEN p_valor = 1 THEN '1' ELSE '0' END, false);
END
$fn$;

CREATE OR REPLACE FUNCTION torva_pcp.pkg_lote_entrada_get_v_cancelando_impressao()
RETURNS integer
LANGUAGE sql STABLE AS $fn$
    SELECT COALESCE(NULLIF(current_setting('torva_pcp.v_cancelando_impressao', true), ''),
                    '0')::integer
$fn$;

CREATE OR REPLACE FUNCTION torva_pcp.pkg_lote_entrada_set_v_motivo_nao_impressao(p_motivo text)
RETURNS void
LANGUAGE plpgsql AS $fn$
BEGIN
    PERFORM set_config('torva_pcp.v_motivo_nao_impressao', COALESCE(p_motivo, ''), false);
END
$fn$;

CREATE OR REPLACE FUNCTION torva_pcp.pkg_lote_entrada_get_v_motivo_nao_impressao()
RETURNS varchar
LANGUAGE sql STABLE AS $fn$
    SELECT NULLIF(current_setting('torva_pcp.v_motivo_nao_impressao', true), '')::varchar
$fn$;

CREATE OR REPLACE FUNCTION torva_pcp.tg_lote_entrada_impressao_cancelada() RETURNS trigger
LANGUAGE plpgsql AS $fn$
BEGIN
    IF torva_pcp.pkg_lote_entrada_get_v_cancelando_impressao() = 1 THEN
        INSERT INTO torva_pcp.impressao_cancelada
            (id_impressao_cancelada, id_lote_entrada, numero_caixa, sequencial_produto,
             id_linha_producao, id_tabela_pcp, peso, data_producao, motivo, usuario,
             data_cancelamento, nome_terminal)
        VALUES
            (nextval('torva_pcp.sq_impressao_cancelada'), OLD.id_lote_entrada,
             OLD.numero_caixa, OLD.sequencial_produto, OLD.id_linha_producao,
             OLD.id_tabela_pcp, OLD.peso, OLD.data_producao,
             torva_pcp.pkg_lote_entrada_get_v_motivo_nao_impressao(),
             public.torva_database_user(), localtimestamp(0), OLD.nome_terminal);
    END IF;
    RETURN OLD;
END
$fn$;

CREATE OR REPLACE TRIGGER tg_lote_entrada_impressao_cancelada
    AFTER DELETE ON torva_pcp.lote_entrada
    FOR EACH ROW EXECUTE FUNCTION torva_pcp.tg_lote_entrada_impressao_cancelada();

CREATE OR REPLACE FUNCTION torva_pcp.pkg_parametro_balanca_item_setar_porta_serial_balanca(
    p_id_parametro_balanca_item numeric, p_porta text) RETURNS void
LANGUAGE plpgsql AS $fn$
BEGIN
    UPDATE torva_pcp.parametro_balanca_item
       SET porta = p_porta
     WHERE id_parametro_balanca_item = p_id_parametro_balanca_item;
END
$fn$;

CREATE OR REPLACE FUNCTION torva_ven.pkg_layout_exp_setar_data_utilizacao(p_id_layout_exp numeric)
RETURNS void
LANGUAGE plpgsql AS $fn$
BEGIN
    UPDATE torva_ven.layout_exp
       SET data_utilizacao = localtimestamp(0)
     WHERE id_layout_exp = p_id_layout_exp;
END
$fn$;
