<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
    <context>
        <name>HostMainWindow</name>
        <message>
            <source>Controle de produção</source>
            <translation>Production control</translation>
        </message>
        <message>
            <source>&amp;Produção</source>
            <translation>&amp;Production</translation>
        </message>
        <message>
            <source>&amp;Idioma</source>
            <translation>&amp;Language</translation>
        </message>
        <message>
            <source>Linhas de produção</source>
            <translation>Production lines</translation>
        </message>
        <message>
            <source>Linhas de produção (modal)</source>
            <translation>Production lines (modal)</translation>
        </message>
        <message>
            <source>Produção automatizada</source>
            <translation>Automated production</translation>
        </message>
        <message>
            <source>Produção automatizada (modal)</source>
            <translation>Automated production (modal)</translation>
        </message>
        <message>
            <source>Sair</source>
            <translation>Exit</translation>
        </message>
        <message>
            <source>Escolha uma janela no menu Produção.</source>
            <translation>Choose a window in the Production menu.</translation>
        </message>
    </context>
    <context>
        <name>WindowOpener</name>
        <message>
            <source>A janela %1 não está disponível.</source>
            <translation>The window %1 is not available.</translation>
        </message>
        <message>
            <source>Data/hora do servidor é muito diferente do computador local.</source>
            <translation>The server date/time is very different from the local computer.</translation>
        </message>
    </context>
    <context>
        <name>EsteiraBibliotecaTags</name>
        <message>
            <source>Ocorreu uma falha na carga da biblioteca dinâmica</source>
            <translation>The dynamic library failed to load</translation>
        </message>
    </context>
    <context>
        <name>TF_LinhaProducaoDetalheMaroventAPIContingencia</name>
        <message>
            <source>Marovent API - Contingência</source>
            <translation>Marovent API - Contingency</translation>
        </message>
        <message>
            <source>Linha de Produção</source>
            <translation>Production line</translation>
        </message>
        <message>
            <source>Data</source>
            <translation>Date</translation>
        </message>
        <message>
            <source>Motivo</source>
            <translation>Reason</translation>
        </message>
        <message>
            <source>&amp;Sair</source>
            <translation>E&amp;xit</translation>
        </message>
        <message>
            <source>Logs Pendentes</source>
            <translation>Pending logs</translation>
        </message>
        <message>
            <source>Filtrar</source>
            <translation>Filter</translation>
        </message>
        <message>
            <source>Aguardando resposta da API de integração...</source>
            <translation>Waiting for the integration API to answer...</translation>
        </message>
        <message>
            <source>Id</source>
            <translation>Id</translation>
        </message>
        <message>
            <source>Situação</source>
            <translation>Status</translation>
        </message>
        <message>
            <source>Data/Hora do envio</source>
            <translation>Sent at</translation>
        </message>
        <message>
            <source>Identificador</source>
            <translation>Identifier</translation>
        </message>
        <message>
            <source>Chave</source>
            <translation>Key</translation>
        </message>
        <message>
            <source>Mensagem Retorno</source>
            <translation>Returned message</translation>
        </message>
        <message>
            <source>JSON (Enviado)</source>
            <translation>JSON (sent)</translation>
        </message>
        <message>
            <source>JSON (Retorno)</source>
            <translation>JSON (returned)</translation>
        </message>
        <message>
            <source>API Online</source>
            <translation>API online</translation>
        </message>
        <message>
            <source>API Offline</source>
            <translation>API offline</translation>
        </message>
        <message>
            <source>Ativar Modo Online</source>
            <translation>Switch to online mode</translation>
        </message>
        <message>
            <source>Ativar Modo Offline</source>
            <translation>Switch to offline mode</translation>
        </message>
        <message>
            <source>Informe o motivo de contingência!</source>
            <translation>Enter the reason for the contingency!</translation>
        </message>
        <message>
            <source>Atenção</source>
            <translation>Attention</translation>
        </message>
        <message>
            <source>Operação Relizada com Sucesso!</source>
            <translation>Operation completed successfully!</translation>
        </message>
        <message>
            <source>Informação</source>
            <translation>Information</translation>
        </message>
    </context>
    <context>
        <name>TF_ProducaoAutomatizada</name>
        <message>
            <source>A leitura ainda não terminou; feche novamente.</source>
            <translation>The reading has not finished yet; close again.</translation>
        </message>
        <message>
            <source>Erro</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>Linha de Produção</source>
            <translation>Production Line</translation>
        </message>
        <message>
            <source>Data de Produção</source>
            <translation>Production Date</translation>
        </message>
        <message>
            <source>Estação de Trabalho</source>
            <translation>Workstation</translation>
        </message>
        <message>
            <source>Monitorar</source>
            <translation>Monitor</translation>
        </message>
        <message>
            <source>Atualizar registros</source>
            <translation>Refresh records</translation>
        </message>
        <message>
            <source>Imprimir tabela de erros</source>
            <translation>Print error table</translation>
        </message>
        <message>
            <source>Legendas:</source>
            <translation>Legend:</translation>
        </message>
        <message>
            <source>Erros gerais</source>
            <translation>General errors</translation>
        </message>
        <message>
            <source>Caixa já utilizada</source>
            <translation>Box already used</translation>
        </message>
        <message>
            <source>Iniciar</source>
            <translation>Start</translation>
        </message>
        <message>
            <source>Parar</source>
            <translation>Stop</translation>
        </message>
        <message>
            <source>Parado</source>
            <translation>Stopped</translation>
        </message>
        <message>
            <source>Produção Automática - Asuan</source>
            <translation>Automatic Production - Asuan</translation>
        </message>
        <message>
            <source>Produção Automática - Conexão Balança/Leitor Serial</source>
            <translation>Automatic Production - Serial Scale/Reader Connection</translation>
        </message>
        <message>
            <source>Aguardando iniciar o processo...</source>
            <translation>Waiting to start the process...</translation>
        </message>
        <message>
            <source>Aguardando a pesagem...</source>
            <translation>Waiting for the weighing...</translation>
        </message>
        <message>
            <source>ERP Disponível - Aguardando...</source>
            <translation>ERP Available - Waiting...</translation>
        </message>
        <message>
            <source>Lendo Peso...</source>
            <translation>Reading Weight...</translation>
        </message>
        <message>
            <source>ERP Disponível - Aguardando Retorno Server Aplipack...</source>
            <translation>ERP Available - Waiting for Aplipack Server Reply...</translation>
        </message>
        <message>
            <source>Executando Processo...</source>
            <translation>Running Process...</translation>
        </message>
        <message>
            <source>ERP Disponível - Aguardando Retorno...</source>
            <translation>ERP Available - Waiting for Reply...</translation>
        </message>
        <message>
            <source>Processando Retorno...</source>
            <translation>Processing Reply...</translation>
        </message>
    </context>
    <context>
        <name>ModeloGradeProducao</name>
        <message>
            <source>Registro</source>
            <translation>Record</translation>
        </message>
        <message>
            <source>Serial</source>
            <translation>Serial</translation>
        </message>
        <message>
            <source>Produto</source>
            <translation>Product</translation>
        </message>
        <message>
            <source>Descrição</source>
            <translation>Description</translation>
        </message>
        <message>
            <source>Peso Bruto</source>
            <translation>Gross Weight</translation>
        </message>
        <message>
            <source>Tara</source>
            <translation>Tare</translation>
        </message>
        <message>
            <source>Peso Liquido</source>
            <translation>Net Weight</translation>
        </message>
        <message>
            <source>Qtd</source>
            <translation>Qty</translation>
        </message>
        <message>
            <source>OP</source>
            <translation>PO</translation>
        </message>
        <message>
            <source>Número</source>
            <translation>Number</translation>
        </message>
        <message>
            <source>Mensagem</source>
            <translation>Message</translation>
        </message>
    </context>
    <context>
        <name>DispositivosEstacao</name>
        <message>
            <source>.:: Advertência ::.</source>
            <translation>.:: Warning ::.</translation>
        </message>
        <message>
            <source>ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.</source>
            <translation>ATTENTION! No scales are configured. Please check.</translation>
        </message>
        <message>
            <source>ATENÇÃO! Terminal sem porta serial configurada. Por favor verifique.</source>
            <translation>ATTENTION! Terminal without a configured serial port. Please check.</translation>
        </message>
    </context>
    <context>
        <name>LigacaoEsteira</name>
        <message>
            <source>Não foi possível abrir a porta de comunicação</source>
            <translation>Could not open the communication port</translation>
        </message>
        <message>
            <source>ERROR_9995: Tag referente ao servidor divergente ou não parametrizada</source>
            <translation>ERROR_9995: Tag of the server differs or is not configured</translation>
        </message>
    </context>
    <context>
        <name>TF_DetailGrid5</name>
        <message>
            <source>&amp;Novo</source>
            <translation>&amp;New</translation>
        </message>
        <message>
            <source>Gravar e inserir um registro</source>
            <translation>Save and insert a record</translation>
        </message>
        <message>
            <source>&amp;Grava</source>
            <translation>&amp;Save</translation>
        </message>
        <message>
            <source>Gravar e fechar a tela</source>
            <translation>Save and close the screen</translation>
        </message>
        <message>
            <source>&amp;Sair</source>
            <translation>E&amp;xit</translation>
        </message>
        <message>
            <source>Fechar a janela</source>
            <translation>Close the window</translation>
        </message>
        <message>
            <source>&amp;Adiciona</source>
            <translation>&amp;Add</translation>
        </message>
        <message>
            <source>&amp;Modifica</source>
            <translation>&amp;Modify</translation>
        </message>
        <message>
            <source>&amp;Exclui</source>
            <translation>&amp;Delete</translation>
        </message>
        <message>
            <source>Deseja excluir registro?</source>
            <translation>Do you delete record?</translation>
        </message>
        <message>
            <source>Confirmação</source>
            <translation>Confirmation</translation>
        </message>
        <message>
            <source>Dados alterados. Deseja gravar o registro?</source>
            <translation>Do you save record?</translation>
        </message>
    </context>
    <context>
        <name>TF_EntryGrid5</name>
        <message>
            <source>&amp;Novo</source>
            <translation>&amp;New</translation>
        </message>
        <message>
            <source>Cria um novo registro</source>
            <translation>Creates a new record</translation>
        </message>
        <message>
            <source>&amp;Altera</source>
            <translation>&amp;Change</translation>
        </message>
        <message>
            <source>Altera o registro corrente</source>
            <translation>Changes the current record</translation>
        </message>
        <message>
            <source>&amp;Exclui</source>
            <translation>&amp;Delete</translation>
        </message>
        <message>
            <source>Exclui o registro corrente</source>
            <translation>Deletes the current record</translation>
        </message>
        <message>
            <source>&amp;Localiza</source>
            <translation>&amp;Locate</translation>
        </message>
        <message>
            <source>Localiza um registro</source>
            <translation>Locates a record</translation>
        </message>
        <message>
            <source>&amp;Pesquisa</source>
            <translation>&amp;Search</translation>
        </message>
        <message>
            <source>&amp;Filtro</source>
            <translation>&amp;Filter</translation>
        </message>
        <message>
            <source>Filtra os dados</source>
            <translation>Filters the data</translation>
        </message>
        <message>
            <source>&amp;Imprime</source>
            <translation>&amp;Print</translation>
        </message>
        <message>
            <source>Imprime relatório de conferência</source>
            <translation>Prints a checking report</translation>
        </message>
        <message>
            <source>&amp;Sair</source>
            <translation>E&amp;xit</translation>
        </message>
        <message>
            <source>Fechar a janela</source>
            <translation>Close the window</translation>
        </message>
        <message>
            <source>Listagem </source>
            <translation>Report </translation>
        </message>
    </context>
    <context>
        <name>TF_Erro</name>
        <message>
            <source>Mensagem</source>
            <translation>Message</translation>
        </message>
        <message>
            <source>&amp;OK</source>
            <translation>&amp;OK</translation>
        </message>
        <message>
            <source>Copiar informações técnicas</source>
            <translation>Copy technical information</translation>
        </message>
        <message>
            <source>Fechar</source>
            <translation>Close</translation>
        </message>
    </context>
    <context>
        <name>TF_FiltroGlobal2</name>
        <message>
            <source>Erro no Critério de Seleção!</source>
            <translation>Error in the selection criteria!</translation>
        </message>
        <message>
            <source>Data Inválida!</source>
            <translation>Invalid date!</translation>
        </message>
        <message>
            <source>Formato válido : DD/MM/AAAA</source>
            <translation>Valid format : DD/MM/YYYY</translation>
        </message>
        <message>
            <source>Filtro</source>
            <translation>Filter</translation>
        </message>
        <message>
            <source>&amp;OK</source>
            <translation>&amp;OK</translation>
        </message>
        <message>
            <source>&amp;Cancela</source>
            <translation>&amp;Cancel</translation>
        </message>
        <message>
            <source>Critério de Seleção</source>
            <translation>Selection Criteria</translation>
        </message>
        <message>
            <source>Campo</source>
            <translation>Field</translation>
        </message>
        <message>
            <source>Operador</source>
            <translation>Operator</translation>
        </message>
        <message>
            <source>Valor</source>
            <translation>Value</translation>
        </message>
        <message>
            <source>Erro</source>
            <translation>Error</translation>
        </message>
    </context>
    <context>
        <name>TF_Global_Form5</name>
        <message>
            <source>&lt;Inserir um Título&gt;</source>
            <translation>&lt;Insert a Title&gt;</translation>
        </message>
    </context>
    <context>
        <name>TF_PesquisaGlobal</name>
        <message>
            <source>Pesquisa </source>
            <translation>Search </translation>
        </message>
        <message>
            <source>&amp;OK</source>
            <translation>&amp;OK</translation>
        </message>
        <message>
            <source>&amp;Cancela</source>
            <translation>&amp;Cancel</translation>
        </message>
        <message>
            <source>&amp;Pesquisar</source>
            <translation>&amp;Search</translation>
        </message>
        <message>
            <source>Modo de Pesquisa:</source>
            <translation>Search mode:</translation>
        </message>
        <message>
            <source>Conteúdo</source>
            <translation>Contents</translation>
        </message>
        <message>
            <source>Iniciado por</source>
            <translation>Starting with</translation>
        </message>
        <message>
            <source>Finalizado por</source>
            <translation>Ending with</translation>
        </message>
        <message>
            <source>Erro no filtro!</source>
            <translation>Error in the filter!</translation>
        </message>
        <message>
            <source>Erro</source>
            <translation>Error</translation>
        </message>
    </context>
    <context>
        <name>TF_PesquisaGlobal2</name>
        <message>
            <source>&amp;Pesquisar</source>
            <translation>&amp;Search</translation>
        </message>
    </context>
    <context>
        <name>TF_PesquisaGlobal5</name>
        <message>
            <source>Pesquisa </source>
            <translation>Search </translation>
        </message>
        <message>
            <source>&amp;OK</source>
            <translation>&amp;OK</translation>
        </message>
        <message>
            <source>&amp;Cancela</source>
            <translation>&amp;Cancel</translation>
        </message>
        <message>
            <source>&amp;Localizar</source>
            <translation>&amp;Locate</translation>
        </message>
        <message>
            <source>Localiza um registro</source>
            <translation>Locates a record</translation>
        </message>
        <message>
            <source>&amp;Maiúsculas</source>
            <translation>&amp;Upper case</translation>
        </message>
        <message>
            <source>Mi&amp;núsculas</source>
            <translation>&amp;Lower case</translation>
        </message>
        <message>
            <source>&amp;Idêntico</source>
            <translation>&amp;Identical</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancela</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>TF_PesquisaGlobal5Report</name>
        <message>
            <source>Pesquisa </source>
            <translation>Search </translation>
        </message>
        <message>
            <source>&amp;OK</source>
            <translation>&amp;OK</translation>
        </message>
        <message>
            <source>&amp;Cancela</source>
            <translation>&amp;Cancel</translation>
        </message>
        <message>
            <source>&amp;Localizar</source>
            <translation>&amp;Locate</translation>
        </message>
        <message>
            <source>Localiza um registro</source>
            <translation>Locates a record</translation>
        </message>
        <message>
            <source>&amp;Maiúsculas</source>
            <translation>&amp;Upper case</translation>
        </message>
        <message>
            <source>Mi&amp;núsculas</source>
            <translation>&amp;Lower case</translation>
        </message>
        <message>
            <source>&amp;Idêntico</source>
            <translation>&amp;Identical</translation>
        </message>
        <message>
            <source>Ativos</source>
            <translation>Active</translation>
        </message>
        <message>
            <source>Inativos</source>
            <translation>Inactive</translation>
        </message>
        <message>
            <source>Selecionar Todos</source>
            <translation>Select all</translation>
        </message>
        <message>
            <source>Desmarcar Todos</source>
            <translation>Clear all</translation>
        </message>
        <message>
            <source>Inverter Seleção</source>
            <translation>Invert selection</translation>
        </message>
        <message>
            <source>Informe uma das situações, "Ativo" ou "Inativo" !</source>
            <translation>Choose one of the states, "Active" or "Inactive" !</translation>
        </message>
        <message>
            <source>Atenção</source>
            <translation>Attention</translation>
        </message>
    </context>
    <context>
        <name>TF_Preview</name>
        <message>
            <source>Visualização</source>
            <translation>Preview</translation>
        </message>
        <message>
            <source>&amp;Sair</source>
            <translation>E&amp;xit</translation>
        </message>
        <message>
            <source>Fechar a janela</source>
            <translation>Close the window</translation>
        </message>
        <message>
            <source>&amp;Imprime</source>
            <translation>&amp;Print</translation>
        </message>
        <message>
            <source>Imprimir o relatório</source>
            <translation>Print the report</translation>
        </message>
        <message>
            <source>Primeira página</source>
            <translation>First page</translation>
        </message>
        <message>
            <source>Página anterior</source>
            <translation>Previous page</translation>
        </message>
        <message>
            <source>Próxima página</source>
            <translation>Next page</translation>
        </message>
        <message>
            <source>Última página</source>
            <translation>Last page</translation>
        </message>
        <message>
            <source>Paginação</source>
            <translation>Page</translation>
        </message>
        <message>
            <source>Ir para a página ...</source>
            <translation>Go to page ...</translation>
        </message>
        <message>
            <source>Zoom</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>Largura da Página</source>
            <translation>Page width</translation>
        </message>
        <message>
            <source>Página Inteira</source>
            <translation>Whole page</translation>
        </message>
        <message>
            <source>Tamanho Normal</source>
            <translation>Normal size</translation>
        </message>
        <message>
            <source>Imprime</source>
            <translation>Print</translation>
        </message>
        <message>
            <source>Ir para página ...</source>
            <translation>Go to page ...</translation>
        </message>
        <message>
            <source>Sair</source>
            <translation>Exit</translation>
        </message>
        <message>
            <source>Página %1 de %2</source>
            <translation>Page %1 of %2</translation>
        </message>
    </context>
    <context>
        <name>TF_ProcessarContabilizacaoInconsistencia</name>
        <message>
            <source>Empresa</source>
            <translation>Company</translation>
        </message>
        <message>
            <source>Data</source>
            <translation>Date</translation>
        </message>
        <message>
            <source>Chave</source>
            <translation>Key</translation>
        </message>
        <message>
            <source>Espécie</source>
            <translation>Kind</translation>
        </message>
        <message>
            <source>Documento</source>
            <translation>Document</translation>
        </message>
        <message>
            <source>Inconsistências Contábeis</source>
            <translation>Accounting Inconsistencies</translation>
        </message>
        <message>
            <source>&amp;Imprime</source>
            <translation>&amp;Print</translation>
        </message>
        <message>
            <source>Imprimir o relatório</source>
            <translation>Print the report</translation>
        </message>
        <message>
            <source>Descrição</source>
            <translation>Description</translation>
        </message>
        <message>
            <source>Total:</source>
            <translation>Total:</translation>
        </message>
        <message>
            <source>Relação Inconsistências Contabilização</source>
            <translation>Accounting Posting Inconsistencies</translation>
        </message>
        <message>
            <source>Empresa:</source>
            <translation>Company:</translation>
        </message>
        <message>
            <source>Período:</source>
            <translation>Period:</translation>
        </message>
        <message>
            <source>Emissão:</source>
            <translation>Printed:</translation>
        </message>
        <message>
            <source>Pag.:</source>
            <translation>Page:</translation>
        </message>
    </context>
    <context>
        <name>TF_Relatorio_Default5</name>
        <message>
            <source>Visualização</source>
            <translation>Preview</translation>
        </message>
        <message>
            <source>Título do Relatório</source>
            <translation>Report Title</translation>
        </message>
        <message>
            <source>Emissão:</source>
            <translation>Printed:</translation>
        </message>
        <message>
            <source>Página:</source>
            <translation>Page:</translation>
        </message>
    </context>
    <context>
        <name>TF_Single_Form5</name>
        <message>
            <source>&amp;Sair</source>
            <translation>E&amp;xit</translation>
        </message>
        <message>
            <source>Fechar a tela</source>
            <translation>Close the screen</translation>
        </message>
    </context>
    <context>
        <name>EstacaoProducao</name>
        <message>
            <source>A leitura anterior ainda não terminou; tente novamente.</source>
            <translation>The previous reading has not finished yet; try again.</translation>
        </message>
    </context>
</TS>
