#pragma once

// Request bodies the plant of IntegrationFixture gives, as the service must receive them.

inline constexpr const char *kCorpoEnviarRecebimento = R"({
    "cnpj": [
        {
            "cnpj": "12345678000190"
        }
    ],
    "recebimento": [
        {
            "id_recebimento_gado": 1000,
            "data_emissao": "2024-03-14 08:15:00",
            "conferente": "João",
            "id_propriedade_rural": 301,
            "id_ordem_compra_gado": 100,
            "id_entidade_proprietario": 401,
            "id_pesagem_gado": 900,
            "meio_transporte": "R",
            "pecuarista_principal": "Fazenda \"Boa Vista\"",
            "km_recebimento": 180,
            "km_negociado": 175.5,
            "data_embarque": "2024-03-13 22:00:00",
            "data_chegada": "2024-03-14 07:30:00",
            "placa_caminhao": "ABC1D23",
            "valor_frete": 2500.75,
            "km_negociado_terra": 20,
            "tempo_viagem": 9.5,
            "cabecas_negociada": 36,
            "uf_placa": "MS",
            "id_ordem_compra_integracao": 70001,
            "data_abate": "2024-03-15 00:00:00"
        }
    ],
    "recebimento_item": [
        {
            "id_item_recebimento_gado": 1100,
            "id_especie_gado": 1,
            "id_recebimento_gado": 1000,
            "quantidade": 20,
            "id_raca": 3
        }
    ],
    "recebimento_curral": [
        {
            "id_lote_abate_curral": 1200,
            "id_lote_abate": 500,
            "quantidade": 20,
            "numero_curral": "07",
            "id_item_recebimento_gado": 1100,
            "situacao": "A",
            "quantidade_morto": 0,
            "quantidade_rejeitado": 1,
            "rastreado": 1
        }
    ],
    "recebimento_pesagens": [
        {
            "id_pesagem_gado": 900,
            "data_pesagem": "2024-03-14 07:40:00",
            "peso_entrada": 32450.5,
            "peso_saida": 14200,
            "peso_liquido": 18250.5,
            "placa": "ABC1D23",
            "usuario": "BALANCEIRO"
        }
    ],
    "recebimento_npr": [
        {
            "id_nota_fiscal_produtor": 1300,
            "id_ordem_compra_gado": 100,
            "numero_nota": "000123",
            "serie": "1",
            "data_emissao": "2024-03-12 00:00:00",
            "valor_total": 198000,
            "quantidade": 36
        }
    ],
    "recebimento_npr_item": [
        {
            "id_item_nota_fiscal_produtor": 1400,
            "id_nota_fiscal_produtor": 1300,
            "id_especie_gado": 1,
            "quantidade": 20,
            "valor_unitario": 5800,
            "valor_total": 116000
        }
    ]
})";

// The service's own order id, under the ERP's member name.
inline constexpr const char *kCorpoExcluirRecebimento = R"({
    "id_ordem_compra_gado": 70001
})";

// Lot 700 of the same day has no integration id and stays out, with its pen.
inline constexpr const char *kCorpoEnviarEscalaAbate = R"({
    "lote_abate": [
        {
            "id_ordem_compra_integracao": 70001,
            "id_lote_abate": 500,
            "data": "2024-03-15 06:30:00",
            "sequencia": 1,
            "numero_lote": 15,
            "id_ordem_compra_gado": 100,
            "integral": 1,
            "situacao_lote": "A",
            "rastreado": 1,
            "habilitado_ue": 0,
            "qtde_graxa_boi": 2
        }
    ],
    "lote_abate_curral": [
        {
            "id_lote_abate_curral": 1200,
            "id_lote_abate": 500,
            "id_item_recebimento_gado": 1100,
            "numero_curral": "07",
            "quantidade": 20,
            "quantidade_morto": 0,
            "quantidade_rejeitado": 1,
            "situacao": "A"
        }
    ]
})";

inline constexpr const char *kCorpoExcluirEscalaAbate = R"({
    "data_abate": "2024-03-15 00:00:00"
})";

inline constexpr const char *kCorpoEnviarPesagensAbate = R"({
    "cnpj": [
        {
            "cnpj": "12345678000190"
        }
    ],
    "lote_abate": [
        {
            "id_ordem_compra_integracao": 70001,
            "id_lote_abate": 500,
            "data_encerramento": "2024-03-15 18:00:00",
            "usuario_encerramento": "SUPERVISOR"
        }
    ],
    "carcaca_pesagem": [
        {
            "id_carcaca_pesagem": 1500,
            "id_classificacao_pesagem": 1,
            "carcaca1": 1,
            "carcaca2": 2,
            "peso1": 142.35,
            "peso2": 140.9,
            "id_qualidade_carcaca": 1,
            "id_tipificacao_gado": 2,
            "id_lote_abate": 500,
            "id_especie_gado": 1,
            "id_tipificacao_carcaca": 3,
            "origem": "B",
            "modificado": 0,
            "tara": 0.6,
            "nome_terminal": "BAL01"
        }
    ]
})";

// Company 2 has no CNPJ: its row has nothing but nulls.
inline constexpr const char *kCorpoEnviarPesagensAbateNulos = R"({
    "cnpj": [
        {}
    ],
    "lote_abate": [
        {
            "id_ordem_compra_integracao": 70004,
            "id_lote_abate": 600
        }
    ],
    "carcaca_pesagem": [
        {
            "id_carcaca_pesagem": 1501,
            "id_lote_abate": 600,
            "modificado": 0
        }
    ]
})";

inline constexpr const char *kCorpoExcluirPesagensAbate = R"({
    "id_lote_abate": 500
})";
