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
        <message>
            <source>Banco de dados não encontrado.</source>
            <translation>Database not found.</translation>
        </message>
    </context>
    <context>
        <name>TF_ProducaoAutomatizada</name>
        <message>
            <source>Painel do turno</source>
            <translation>Shift panel</translation>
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
            <source>Relatório de fim de turno</source>
            <translation>End-of-shift report</translation>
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
        <message>
            <source>Sem comunicação com o PLC - Tentando reconectar...</source>
            <translation>No communication with the PLC - Trying to reconnect...</translation>
        </message>
        <message>
            <source>Sem conexão com o Server Aplipack - Tentando reconectar...</source>
            <translation>No connection to the Aplipack Server - Trying to reconnect...</translation>
        </message>
        <message>
            <source>A leitura ainda não terminou; feche novamente.</source>
            <translation>The reading has not finished yet; close again.</translation>
        </message>
        <message>
            <source>Etiqueta não impressa</source>
            <translation>Label not printed</translation>
        </message>
        <message>
            <source>Reimprimir etiqueta</source>
            <translation>Reprint label</translation>
        </message>
        <message>
            <source>Reimprima-as na grade (botão direito, &quot;Reimprimir etiqueta&quot;).</source>
            <translation>Reprint them in the grid (right button, &quot;Reprint label&quot;).</translation>
        </message>
        <message>
            <source>Atenção</source>
            <translation>Attention</translation>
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
        <name>EstacaoProducao</name>
        <message>
            <source>A esteira "%1" desta linha não é atendida por esta estação (leitor e balança seriais).</source>
            <translation>The "%1" conveyor of this line is not served by this station (serial reader and scale).</translation>
        </message>
        <message>
            <source>A leitura anterior ainda não terminou; tente novamente.</source>
            <translation>The previous reading has not finished yet; try again.</translation>
        </message>
        <message>
            <source>Erro</source>
            <translation>Error</translation>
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
        <name>RelatorioErros</name>
        <message>
            <source>Tabela de Erros do PLC / ERP</source>
            <translation>PLC / ERP Error Table</translation>
        </message>
        <message>
            <source>Código DataMatrix</source>
            <translation>DataMatrix Code</translation>
        </message>
        <message>
            <source>Descrição do Erro</source>
            <translation>Error Description</translation>
        </message>
        <message>
            <source>Página:</source>
            <translation>Page:</translation>
        </message>
    </context>
    <context>
        <name>TF_LinhaProducao</name>
        <message>
            <source>Linha de Produção</source>
            <translation>Production Line</translation>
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
            <source>Empresa</source>
            <translation>Company</translation>
        </message>
        <message>
            <source>Linha</source>
            <translation>Line</translation>
        </message>
        <message>
            <source>Descrição</source>
            <translation>Description</translation>
        </message>
    </context>
    <context>
        <name>TF_LinhaProducaoDetalhe</name>
        <message>
            <source>Detalhes Linha de Produção</source>
            <translation>Production Line Details</translation>
        </message>
        <message>
            <source>Geral</source>
            <translation>General</translation>
        </message>
        <message>
            <source>Matéria-Prima/Insumos</source>
            <translation>Raw Material/Inputs</translation>
        </message>
        <message>
            <source>Processos de Produção</source>
            <translation>Production Processes</translation>
        </message>
        <message>
            <source>Controle de Lote Abate na OP</source>
            <translation>Slaughter Lot Control on the PO</translation>
        </message>
        <message>
            <source>Usuários</source>
            <translation>Users</translation>
        </message>
        <message>
            <source>Contabilidade</source>
            <translation>Accounting</translation>
        </message>
        <message>
            <source>Indicadores</source>
            <translation>Indicators</translation>
        </message>
        <message>
            <source>API Integração</source>
            <translation>API Integration</translation>
        </message>
        <message>
            <source>Automação</source>
            <translation>Automation</translation>
        </message>
        <message>
            <source>Tipo Processo</source>
            <translation>Process Type</translation>
        </message>
        <message>
            <source>Desossa</source>
            <translation>Deboning</translation>
        </message>
        <message>
            <source>Abate/Miúdos</source>
            <translation>Slaughter/Offal</translation>
        </message>
        <message>
            <source>Tendal</source>
            <translation>Carcass Hanging</translation>
        </message>
        <message>
            <source>Industrializado</source>
            <translation>Processed</translation>
        </message>
        <message>
            <source>Beneficiamento Externo</source>
            <translation>External Processing</translation>
        </message>
        <message>
            <source>Ativa</source>
            <translation>Active</translation>
        </message>
        <message>
            <source>Tipo Abate</source>
            <translation>Slaughter Type</translation>
        </message>
        <message>
            <source>Bovinos</source>
            <translation>Cattle</translation>
        </message>
        <message>
            <source>Suínos</source>
            <translation>Pigs</translation>
        </message>
        <message>
            <source>Utiliza Plano de Armazenagem</source>
            <translation>Uses Storage Plan</translation>
        </message>
        <message>
            <source>Linha</source>
            <translation>Line</translation>
        </message>
        <message>
            <source>Empresa</source>
            <translation>Company</translation>
        </message>
        <message>
            <source>Descrição</source>
            <translation>Description</translation>
        </message>
        <message>
            <source>Objeto de Custo</source>
            <translation>Cost Object</translation>
        </message>
        <message>
            <source>Gerencial</source>
            <translation>Manager</translation>
        </message>
        <message>
            <source>Operacional</source>
            <translation>Operator</translation>
        </message>
        <message>
            <source>Código Fábrica (uso código barras)</source>
            <translation>Factory Code (bar code use)</translation>
        </message>
        <message>
            <source>Almoxarifado Produção</source>
            <translation>Production Warehouse</translation>
        </message>
        <message>
            <source>Endereço Almoxarifado</source>
            <translation>Warehouse Address</translation>
        </message>
        <message>
            <source>S.I.F.</source>
            <translation>S.I.F.</translation>
        </message>
        <message>
            <source>Local de Produção</source>
            <translation>Production Site</translation>
        </message>
        <message>
            <source>Dias de duração da Produção</source>
            <translation>Production Duration Days</translation>
        </message>
        <message>
            <source>Limite Dias Reabertura Produção</source>
            <translation>Production Reopening Day Limit</translation>
        </message>
        <message>
            <source>Limite Dias Futuro para Data Etiqueta</source>
            <translation>Future Days Limit for Label Date</translation>
        </message>
        <message>
            <source>Data Encerramento Produção</source>
            <translation>Production Closing Date</translation>
        </message>
        <message>
            <source>Igual Data Última Movimentação</source>
            <translation>Equal to Last Movement Date</translation>
        </message>
        <message>
            <source>Maior ou Igual Data Última Movimentação</source>
            <translation>On or After Last Movement Date</translation>
        </message>
        <message>
            <source>Identif. Produto (Saída Produção)</source>
            <translation>Product Identif. (Production Output)</translation>
        </message>
        <message>
            <source>Manual</source>
            <translation>Manual</translation>
        </message>
        <message>
            <source>Código de Barras EAN</source>
            <translation>EAN Bar Code</translation>
        </message>
        <message>
            <source>Desativar Controle de Peças Produzidas</source>
            <translation>Disable Produced Pieces Control</translation>
        </message>
        <message>
            <source>Permite Selecionar OP na Saída da Produção</source>
            <translation>Allow Selecting the PO at Production Output</translation>
        </message>
        <message>
            <source>Permite Localizar O.P na Saída da Produção com Código de Barras</source>
            <translation>Allow Finding the P.O at Production Output by Bar Code</translation>
        </message>
        <message>
            <source>LayOut Etiqueta</source>
            <translation>Label Layout</translation>
        </message>
        <message>
            <source>Data de Produção Igual a Data de Programação da O.P.</source>
            <translation>Production Date Equal to the P.O. Schedule Date</translation>
        </message>
        <message>
            <source>Informar quantidade de peças na Pesagem Produção</source>
            <translation>Enter piece quantity at Production Weighing</translation>
        </message>
        <message>
            <source>Possui Etapas de Fabricação</source>
            <translation>Has Manufacturing Steps</translation>
        </message>
        <message>
            <source>Utiliza Turno de Produção</source>
            <translation>Uses Production Shifts</translation>
        </message>
        <message>
            <source>Executa Operação</source>
            <translation>Runs Operation</translation>
        </message>
        <message>
            <source>Produção</source>
            <translation>Production</translation>
        </message>
        <message>
            <source>Reprocessamento</source>
            <translation>Reprocessing</translation>
        </message>
        <message>
            <source>Reclassificação</source>
            <translation>Reclassification</translation>
        </message>
        <message>
            <source>Permite manipular Data Impressão na Saída da Produção</source>
            <translation>Allow changing the Print Date at Production Output</translation>
        </message>
        <message>
            <source>Ativar o controle de quantidade de etiquetas internas</source>
            <translation>Enable the internal label quantity control</translation>
        </message>
        <message>
            <source>Permite informar dias de validade nos itens a produzir na Ordem de Produção</source>
            <translation>Allow entering shelf-life days on the items to produce in the Production Order</translation>
        </message>
        <message>
            <source>Informar Lote Abate no Lançamento de Condenações</source>
            <translation>Enter Slaughter Lot when Recording Condemnations</translation>
        </message>
        <message>
            <source>Obrigatório Recebimento da Produção - Checagem de caixas produzidas</source>
            <translation>Production Receipt Required - Check of produced boxes</translation>
        </message>
        <message>
            <source>Utiliza Mix Corte</source>
            <translation>Uses Cut Mix</translation>
        </message>
        <message>
            <source>Permite Alterar "Modificar Tara" nos Itens a Produduzir</source>
            <translation>Allow Changing "Modify Tare" on the Items to Produce</translation>
        </message>
        <message>
            <source>Forma Entrada Padrão</source>
            <translation>Default Entry Mode</translation>
        </message>
        <message>
            <source>Balança</source>
            <translation>Scale</translation>
        </message>
        <message>
            <source>Leitor</source>
            <translation>Reader</translation>
        </message>
        <message>
            <source>Leitor e Balança</source>
            <translation>Reader and Scale</translation>
        </message>
        <message>
            <source>Ativar processo de Entrada de Matéria-Prima (Pesagem/Leitor)</source>
            <translation>Enable Raw Material Entry (Weighing/Reader)</translation>
        </message>
        <message>
            <source>Insumos</source>
            <translation>Inputs</translation>
        </message>
        <message>
            <source>Gerar Requisição Automática no Fechamento da OP</source>
            <translation>Create Automatic Requisition when Closing the PO</translation>
        </message>
        <message>
            <source>Ativar controle de Consumo de Insumos</source>
            <translation>Enable Input Consumption Control</translation>
        </message>
        <message>
            <source>Almoxarifado</source>
            <translation>Warehouse</translation>
        </message>
        <message>
            <source>Tipo Movimentação</source>
            <translation>Movement Type</translation>
        </message>
        <message>
            <source>Conta Contabil</source>
            <translation>Ledger Account</translation>
        </message>
        <message>
            <source>Caso a Conta Contábil não seja informada aqui o sistema utilizará as definições de contabilização dentro do grupo do material</source>
            <translation>If no Ledger Account is entered here the system uses the accounting settings of the material group</translation>
        </message>
        <message>
            <source>Retorno de Matéria-Prima</source>
            <translation>Raw Material Return</translation>
        </message>
        <message>
            <source>Utiliza Retorno de Matéria-Prima ao Estoque</source>
            <translation>Uses Raw Material Return to Stock</translation>
        </message>
        <message>
            <source>Tipo de Movimento Entrada</source>
            <translation>Entry Movement Type</translation>
        </message>
        <message>
            <source>Utiliza Unidade de Medida do Insumo Consumido</source>
            <translation>Uses the Unit of the Consumed Input</translation>
        </message>
        <message>
            <source>Gerar Matéria-Prima, conforme Ficha Técnica dos Produtos a Produzir</source>
            <translation>Create Raw Material from the Bill of Materials of the Products to Produce</translation>
        </message>
        <message>
            <source>Lote</source>
            <translation>Lot</translation>
        </message>
        <message>
            <source>Procedência</source>
            <translation>Provenance</translation>
        </message>
        <message>
            <source>Exibir quantidade Programada na Entrada de Produção</source>
            <translation>Show Scheduled Quantity at Production Entry</translation>
        </message>
        <message>
            <source>Permitir Substituir Matéria Prima na Entrada de Produção</source>
            <translation>Allow Replacing Raw Material at Production Entry</translation>
        </message>
        <message>
            <source>Bloqueia Matéria-Prima vencida na Entrada de Produção</source>
            <translation>Block Expired Raw Material at Production Entry</translation>
        </message>
        <message>
            <source>Ativar validação Procedência da Matéria-Prima</source>
            <translation>Enable Raw Material Provenance Check</translation>
        </message>
        <message>
            <source>Obrigatório Informar Ordem de Recebimento na OP (Matéria-Prima)</source>
            <translation>Receipt Order Required on the PO (Raw Material)</translation>
        </message>
        <message>
            <source>Local Recebimento de Animais</source>
            <translation>Animal Receiving Site</translation>
        </message>
        <message>
            <source>Limite dias Data Abate</source>
            <translation>Slaughter Date Day Limit</translation>
        </message>
        <message>
            <source>Produção Conjunta (Consumo de Matéria-Prima e Outros Insumos por Ordem de Produção)</source>
            <translation>Joint Production (Raw Material and Other Inputs Consumed per Production Order)</translation>
        </message>
        <message>
            <source>Data Início</source>
            <translation>Start Date</translation>
        </message>
        <message>
            <source>Ativar</source>
            <translation>Enable</translation>
        </message>
        <message>
            <source>Permite usuário controlar a ativação na OP</source>
            <translation>Let the user control activation on the PO</translation>
        </message>
        <message>
            <source>Comportamento Padrão</source>
            <translation>Default Behaviour</translation>
        </message>
        <message>
            <source>Ativo</source>
            <translation>Active</translation>
        </message>
        <message>
            <source>Inativo</source>
            <translation>Inactive</translation>
        </message>
        <message>
            <source>Informar Lote Abate na Pesagem de Produção de Acordo com Exigências do Mercado Destino</source>
            <translation>Enter Slaughter Lot at Production Weighing as the Destination Market Requires</translation>
        </message>
        <message>
            <source>Usuário</source>
            <translation>User</translation>
        </message>
        <message>
            <source>Tipo</source>
            <translation>Type</translation>
        </message>
        <message>
            <source>%1º</source>
            <translation>%1st</translation>
        </message>
        <message>
            <source>Inclui Usuário</source>
            <translation>Add User</translation>
        </message>
        <message>
            <source>Exclui Usuário</source>
            <translation>Remove User</translation>
        </message>
        <message>
            <source>Deseja excluir o Registro?</source>
            <translation>Delete the Record?</translation>
        </message>
        <message>
            <source>Confirmação</source>
            <translation>Confirmation</translation>
        </message>
        <message>
            <source>Mão de Obra (M.O)</source>
            <translation>Labour (L)</translation>
        </message>
        <message>
            <source>Conta Débito</source>
            <translation>Debit Account</translation>
        </message>
        <message>
            <source>Conta Crédito</source>
            <translation>Credit Account</translation>
        </message>
        <message>
            <source>Histórico</source>
            <translation>History</translation>
        </message>
        <message>
            <source>Custos Indiretos (C.I.F)</source>
            <translation>Indirect Costs (I.C)</translation>
        </message>
        <message>
            <source>(Conta Débito parametrizada no Grupo de Família)</source>
            <translation>(Debit Account set in the Family Group)</translation>
        </message>
        <message>
            <source>Permite Fechamento Parcial de Ordens de Produção (Produtos em Elaboração)</source>
            <translation>Allow Partial Closing of Production Orders (Work in Progress)</translation>
        </message>
        <message>
            <source>Produto Acabado</source>
            <translation>Finished Goods</translation>
        </message>
        <message>
            <source>Produção em Elaboração</source>
            <translation>Work in Progress</translation>
        </message>
        <message>
            <source>Utiliza Esteira Automatizada</source>
            <translation>Uses Automated Conveyor</translation>
        </message>
        <message>
            <source>Esteira</source>
            <translation>Conveyor</translation>
        </message>
        <message>
            <source>Host Server Automação</source>
            <translation>Automation Server Host</translation>
        </message>
        <message>
            <source>Porta Automação</source>
            <translation>Automation Port</translation>
        </message>
        <message>
            <source>Timeout Pesagem</source>
            <translation>Weighing Timeout</translation>
        </message>
        <message>
            <source>Milisegundos</source>
            <translation>Milliseconds</translation>
        </message>
        <message>
            <source>Modelo Pré-Etiqueta Produto</source>
            <translation>Product Pre-Label Layout</translation>
        </message>
        <message>
            <source>Modelo Pré-Etiqueta Quantidade</source>
            <translation>Quantity Pre-Label Layout</translation>
        </message>
        <message>
            <source>Modelo Etiqueta de Erro</source>
            <translation>Error Label Layout</translation>
        </message>
        <message>
            <source>Código Linha</source>
            <translation>Line Code</translation>
        </message>
        <message>
            <source>Imprimir Etiqueta de Erro</source>
            <translation>Print Error Label</translation>
        </message>
        <message>
            <source>Automatizar Leitura de Pré-Etiqueta na Saída de Produção</source>
            <translation>Automate Pre-Label Reading at Production Output</translation>
        </message>
        <message>
            <source>Utilizar Quantidade de Peças na Pré-Etiquetade Produto</source>
            <translation>Use Piece Quantity on the Product Pre-Label</translation>
        </message>
        <message>
            <source>Utilizar Etiqueta de Quantidade de Peças</source>
            <translation>Use Piece Quantity Label</translation>
        </message>
        <message>
            <source>Utilizar ID Alfanumérico na Pré-Etiqueta</source>
            <translation>Use Alphanumeric ID on the Pre-Label</translation>
        </message>
        <message>
            <source>Utiliza API de Integração Marovent</source>
            <translation>Uses the Marovent Integration API</translation>
        </message>
        <message>
            <source>API</source>
            <translation>API</translation>
        </message>
        <message>
            <source>Modo Operação</source>
            <translation>Operating Mode</translation>
        </message>
        <message>
            <source>Online</source>
            <translation>Online</translation>
        </message>
        <message>
            <source>Offline</source>
            <translation>Offline</translation>
        </message>
        <message>
            <source>Gerenciar Integração</source>
            <translation>Manage Integration</translation>
        </message>
        <message>
            <source>Timeout Ping</source>
            <translation>Ping Timeout</translation>
        </message>
    </context>
    <context>
        <name>ValidacaoLinhaProducao</name>
        <message>
            <source>Erro</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>Atenção</source>
            <translation>Attention</translation>
        </message>
        <message>
            <source>Endereço Almoxarifado não cadastrado ou não pertence ao Almoxarifado informado</source>
            <translation>Warehouse Address not registered or not in the given Warehouse</translation>
        </message>
        <message>
            <source>É Necessário informar o Código Fábrica!</source>
            <translation>The Factory Code is required!</translation>
        </message>
        <message>
            <source>É Necessário informar os Dias de duração da Produção!</source>
            <translation>The Production Duration Days are required!</translation>
        </message>
        <message>
            <source>É Necessário informar o Limite Dias Futuro para Data Etiqueta!</source>
            <translation>The Future Days Limit for Label Date is required!</translation>
        </message>
        <message>
            <source>É Necessário informar o Limite Dias Reabertura Produção!</source>
            <translation>The Production Reopening Day Limit is required!</translation>
        </message>
        <message>
            <source>Atenção! Não é possível desmarcar opção para informar a quantidade de peças na pesagem da produção quando Controle de Lote Abate na OP estiver ativado!</source>
            <translation>Attention! The piece quantity at production weighing cannot be turned off while Slaughter Lot Control on the PO is enabled!</translation>
        </message>
        <message>
            <source>É necessário Informar o Tipo de Movimentação de Entrada do Estoque, (Retorno de Materiais)! </source>
            <translation>The Stock Entry Movement Type (Material Return) is required! </translation>
        </message>
        <message>
            <source>Atenção! Caso Marcado o campo "Permite Localizar O.P na Saída da Produção com Código de Barras", é Obrigatório informar o Layout de Etiqueta!</source>
            <translation>Attention! With "Allow Finding the P.O at Production Output by Bar Code" checked, the Label Layout is required!</translation>
        </message>
        <message>
            <source>O parâmetro Gerar Matéria-Prima, conforme Ficha Técnica dos Produtos a Produzir está marcado, portanto é obrigatório informar o Número do Lote. Por favor verifique.</source>
            <translation>Create Raw Material from the Bill of Materials is checked, so the Lot Number is required. Please check.</translation>
        </message>
        <message>
            <source>ATENÇÃO! Lote não localizado. Por favor verfique.</source>
            <translation>ATTENTION! Lot not found. Please check.</translation>
        </message>
        <message>
            <source>O parâmetro Gerar Matéria-Prima, conforme Ficha Técnica dos Produtos a Produzir está marcado, portanto é obrigatório informar a Procedência. Por favor verifique.</source>
            <translation>Create Raw Material from the Bill of Materials is checked, so the Provenance is required. Please check.</translation>
        </message>
        <message>
            <source>ATENÇÃO! Procedencia não localizada. Por favor verfique.</source>
            <translation>ATTENTION! Provenance not found. Please check.</translation>
        </message>
        <message>
            <source>ATENÇÃO! Informe a Data Início da Produção Conjunta.</source>
            <translation>ATTENTION! Enter the Joint Production Start Date.</translation>
        </message>
        <message>
            <source>ATENÇÃO! Esta Linha de Produção já possui O.P com produção conjunta.</source>
            <translation>ATTENTION! This Production Line already has a P.O with joint production.</translation>
        </message>
    </context>
    <context>
        <name>ReferenciasLinhaProducao</name>
        <message>
            <source>Objeto de Custo inválido ou não cadastrado.</source>
            <translation>Cost Object invalid or not registered.</translation>
        </message>
        <message>
            <source>Atenção</source>
            <translation>Attention</translation>
        </message>
        <message>
            <source>Almoxarifado não cadastrado ou inativo no Sistema!</source>
            <translation>Warehouse not registered or inactive!</translation>
        </message>
        <message>
            <source>Informação</source>
            <translation>Information</translation>
        </message>
        <message>
            <source>Informe o Almoxarifado Produção!</source>
            <translation>Enter the Production Warehouse!</translation>
        </message>
        <message>
            <source>Endereço almoxarifado não cadastrado ou não pertence ao Almoxarifado Produção informado!</source>
            <translation>Warehouse address not registered or not in the given Production Warehouse!</translation>
        </message>
        <message>
            <source>Almoxarifado inválido ou não cadastrado para essa empresa.</source>
            <translation>Warehouse invalid or not registered for this company.</translation>
        </message>
        <message>
            <source>Tipo Movimentação inválida ou não cadastrada.</source>
            <translation>Movement Type invalid or not registered.</translation>
        </message>
        <message>
            <source>Tipo de Movimentação não Cadastrado no Sistema ou não Informada como Entrada!</source>
            <translation>Movement Type not registered or not an Entry!</translation>
        </message>
        <message>
            <source>Etiqueta não Cadastrada no Sistema!</source>
            <translation>Label not registered!</translation>
        </message>
        <message>
            <source>ATENÇÃO! Lote não localizado. Por favor verfique.</source>
            <translation>ATTENTION! Lot not found. Please check.</translation>
        </message>
        <message>
            <source>ATENÇÃO! Procedência não localizada. Por favor verifique.</source>
            <translation>ATTENTION! Provenance not found. Please check.</translation>
        </message>
    </context>
    <context>
        <name>ContasLinhaProducao</name>
        <message>
            <source>Conta Contabil não é de ultimo nível ou não cadastrada.</source>
            <translation>Ledger Account is not a last-level account or not registered.</translation>
        </message>
        <message>
            <source>Conta Contabil não está ativa ou não está cadastrada.</source>
            <translation>Ledger Account is inactive or not registered.</translation>
        </message>
        <message>
            <source>Atenção</source>
            <translation>Attention</translation>
        </message>
        <message>
            <source>Histórico não está cadastrado.</source>
            <translation>History is not registered.</translation>
        </message>
    </context>
    <context>
        <name>AbaIndicadores</name>
        <message>
            <source>Indicador</source>
            <translation>Indicator</translation>
        </message>
        <message>
            <source>Tipo</source>
            <translation>Type</translation>
        </message>
        <message>
            <source>Inclui Indicadores</source>
            <translation>Add indicators</translation>
        </message>
        <message>
            <source>Exclui Indicador</source>
            <translation>Delete indicator</translation>
        </message>
        <message>
            <source>Altera Indicadores</source>
            <translation>Change indicators</translation>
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
            <source>Atenção! É obrigatório informar um Indicador!</source>
            <translation>Attention! An indicator is required!</translation>
        </message>
    </context>
    <context>
        <name>AbaIndicadoresRegras</name>
        <message>
            <source>É Necessário informar a Cor</source>
            <translation>The colour is required</translation>
        </message>
        <message>
            <source>Final</source>
            <translation>end</translation>
        </message>
        <message>
            <source>Inicial</source>
            <translation>start</translation>
        </message>
        <message>
            <source>Atenção! A Faixa </source>
            <translation>Attention! The range </translation>
        </message>
        <message>
            <source> informada já está dentro de outro intervalo de faixa cadastrado. Por favor verifique.</source>
            <translation> given already lies inside another registered range. Please check.</translation>
        </message>
    </context>
    <context>
        <name>AbaProcessos</name>
        <message>
            <source>Cód.</source>
            <translation>Code</translation>
        </message>
        <message>
            <source>Estação Trabalho</source>
            <translation>Work station</translation>
        </message>
        <message>
            <source>Nome Computador</source>
            <translation>Computer name</translation>
        </message>
        <message>
            <source>Sequência</source>
            <translation>Sequence</translation>
        </message>
        <message>
            <source>Processo</source>
            <translation>Process</translation>
        </message>
        <message>
            <source>Almoxarifado</source>
            <translation>Warehouse</translation>
        </message>
        <message>
            <source>Pesagem Entrada</source>
            <translation>Entry weighing</translation>
        </message>
        <message>
            <source>Pesagem Saída</source>
            <translation>Exit weighing</translation>
        </message>
        <message>
            <source>Agrupar</source>
            <translation>Group</translation>
        </message>
        <message>
            <source>Imprimir Etiqueta</source>
            <translation>Print label</translation>
        </message>
        <message>
            <source>Análise Resultado</source>
            <translation>Result analysis</translation>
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
            <source>Estações de Trabalho Utilizadas no Processo</source>
            <translation>Work stations used in the process</translation>
        </message>
        <message>
            <source>Entrada</source>
            <translation>Entry</translation>
        </message>
        <message>
            <source>Saída</source>
            <translation>Exit</translation>
        </message>
    </context>
    <context>
        <name>AbaProcessosRegras</name>
        <message>
            <source>Atenção! É obrigatório informar uma sequência!</source>
            <translation>Attention! A sequence is required!</translation>
        </message>
        <message>
            <source>Atenção! É obrigatório informar um Processo!</source>
            <translation>Attention! A process is required!</translation>
        </message>
        <message>
            <source>Atenção! O campo Agrupar deve ser preenchido!</source>
            <translation>Attention! The Group field must be filled in!</translation>
        </message>
        <message>
            <source>Atenção! Este processo já está cadastrado para esta linha de produção!</source>
            <translation>Attention! This process is already registered for this production line!</translation>
        </message>
        <message>
            <source>Atenção! Para existir uma pesagem de saída marcada como Automática, é necessário ter um processo seguinte agrupado, cuja a Pesagem de Entrada seja Automática.</source>
            <translation>Attention! An exit weighing marked Automatic needs a following process in the same group whose entry weighing is Automatic.</translation>
        </message>
    </context>
    <context>
        <name>GradeInsumos</name>
        <message>
            <source>Família</source>
            <translation>Family</translation>
        </message>
        <message>
            <source>Descrição</source>
            <translation>Description</translation>
        </message>
        <message>
            <source>Grupo</source>
            <translation>Group</translation>
        </message>
        <message>
            <source>Conta Débito</source>
            <translation>Debit account</translation>
        </message>
        <message>
            <source>&amp;Adiciona</source>
            <translation>&amp;Add</translation>
        </message>
        <message>
            <source>&amp;Exclui</source>
            <translation>&amp;Delete</translation>
        </message>
        <message>
            <source>&amp;Modifica</source>
            <translation>&amp;Modify</translation>
        </message>
    </context>
    <context>
        <name>GradeInsumosRegras</name>
        <message>
            <source>É obrigatório informar o grupo! Por favor verifique!</source>
            <translation>The group is required! Please check!</translation>
        </message>
        <message>
            <source>É obrigatório informar a família! Por favor verifique!</source>
            <translation>The family is required! Please check!</translation>
        </message>
        <message>
            <source>É obrigatório informar a conta contábil de débito! Por favor verifique!</source>
            <translation>The debit account is required! Please check!</translation>
        </message>
        <message>
            <source>Atenção! O grupo informado não está ativo! Por favor verifique!</source>
            <translation>Attention! The group given is not active! Please check!</translation>
        </message>
        <message>
            <source>Atenção! Este grupo já está cadastrado para esta linha de produção!</source>
            <translation>Attention! This group is already registered for this production line!</translation>
        </message>
    </context>
    <context>
        <name>TF_LinhaProducaoDetalheIndicadores</name>
        <message>
            <source>Detalhes Linha de Produção - Indicadores</source>
            <translation>Production line details - Indicators</translation>
        </message>
        <message>
            <source>Indicador</source>
            <translation>Indicator</translation>
        </message>
        <message>
            <source>Segmento</source>
            <translation>Segment</translation>
        </message>
        <message>
            <source>Limite Inferior</source>
            <translation>Lower limit</translation>
        </message>
        <message>
            <source>Faixa Inicial</source>
            <translation>Range start</translation>
        </message>
        <message>
            <source>Faixa Final</source>
            <translation>Range end</translation>
        </message>
        <message>
            <source>Cor</source>
            <translation>Colour</translation>
        </message>
        <message>
            <source>Inclui Item Indicador</source>
            <translation>Add indicator item</translation>
        </message>
        <message>
            <source>Exclui Item Indicador</source>
            <translation>Delete indicator item</translation>
        </message>
        <message>
            <source>Altera Item Indicador</source>
            <translation>Change indicator item</translation>
        </message>
    </context>
    <context>
        <name>TF_LinhaProducaoDetalheIndicadoresItens</name>
        <message>
            <source>Detalhes Linha de Produção - Indicadores Itens</source>
            <translation>Production line details - Indicator items</translation>
        </message>
        <message>
            <source>Segmento</source>
            <translation>Segment</translation>
        </message>
        <message>
            <source>Limite Inferior</source>
            <translation>Lower limit</translation>
        </message>
        <message>
            <source>Faixa Inicial</source>
            <translation>Range start</translation>
        </message>
        <message>
            <source>Faixa Final</source>
            <translation>Range end</translation>
        </message>
        <message>
            <source>Cor</source>
            <translation>Colour</translation>
        </message>
    </context>
    <context>
        <name>TF_LinhaProducaoDetalheInsumos</name>
        <message>
            <source>Linha Produção Insumos</source>
            <translation>Production line inputs</translation>
        </message>
        <message>
            <source>Família</source>
            <translation>Family</translation>
        </message>
        <message>
            <source>Grupo</source>
            <translation>Group</translation>
        </message>
        <message>
            <source>Conta Débito</source>
            <translation>Debit account</translation>
        </message>
        <message>
            <source>Família não está cadastrada.</source>
            <translation>Family is not registered.</translation>
        </message>
        <message>
            <source>Grupo não está cadastrado ou não está ativo.</source>
            <translation>Group is not registered or not active.</translation>
        </message>
        <message>
            <source>Conta Contabil não está ativa ou não está cadastrada.</source>
            <translation>Account is not active or not registered.</translation>
        </message>
    </context>
    <context>
        <name>TF_LinhaProducaoDetalheProcesso</name>
        <message>
            <source>Linha de Produção Detalhe Processos Produção</source>
            <translation>Production line - production processes</translation>
        </message>
        <message>
            <source>Imprimir Etiqueta</source>
            <translation>Print label</translation>
        </message>
        <message>
            <source>Custeio - Análise Resultado</source>
            <translation>Costing - result analysis</translation>
        </message>
        <message>
            <source>Linha</source>
            <translation>Line</translation>
        </message>
        <message>
            <source>Processo</source>
            <translation>Process</translation>
        </message>
        <message>
            <source>Sequência</source>
            <translation>Sequence</translation>
        </message>
        <message>
            <source>Pesagem Entrada</source>
            <translation>Entry weighing</translation>
        </message>
        <message>
            <source>Pesagem Saída</source>
            <translation>Exit weighing</translation>
        </message>
        <message>
            <source>Agrupar</source>
            <translation>Group</translation>
        </message>
        <message>
            <source>Almoxarifado</source>
            <translation>Warehouse</translation>
        </message>
        <message>
            <source>Cód.</source>
            <translation>Code</translation>
        </message>
        <message>
            <source>Estação Trabalho</source>
            <translation>Work station</translation>
        </message>
        <message>
            <source>Nome Computador</source>
            <translation>Computer name</translation>
        </message>
        <message>
            <source>Produtos Relacionados</source>
            <translation>Related products</translation>
        </message>
        <message>
            <source>Estação de Trabalho Utilizadas no Processo</source>
            <translation>Work stations used in the process</translation>
        </message>
        <message>
            <source>Entrada</source>
            <translation>Entry</translation>
        </message>
        <message>
            <source>Saída</source>
            <translation>Exit</translation>
        </message>
        <message>
            <source>Incluir terminais de entrada</source>
            <translation>Add entry stations</translation>
        </message>
        <message>
            <source>Excluir terminais de entrada</source>
            <translation>Delete entry stations</translation>
        </message>
        <message>
            <source>Incluir terminais de saída</source>
            <translation>Add exit stations</translation>
        </message>
        <message>
            <source>Excluir terminais de saída</source>
            <translation>Delete exit stations</translation>
        </message>
        <message>
            <source>Altera Terminal</source>
            <translation>Change station</translation>
        </message>
        <message>
            <source>Processo não cadastrado no sistema! Por favor, verifique! </source>
            <translation>Process not registered in the system! Please check! </translation>
        </message>
        <message>
            <source>Almoxarifado não cadastrado no Sistema! Por favor, verifique! </source>
            <translation>Warehouse not registered in the system! Please check! </translation>
        </message>
        <message>
            <source>Deseja excluir o(s) registro(s) selecionado(s)?</source>
            <translation>Delete the selected record(s)?</translation>
        </message>
        <message>
            <source>Confirmação</source>
            <translation>Confirmation</translation>
        </message>
    </context>
    <context>
        <name>TF_LinhaProducaoDetalheProcessoTerminal</name>
        <message>
            <source>Detalhes Estação de Trabalho</source>
            <translation>Work station details</translation>
        </message>
        <message>
            <source>Código</source>
            <translation>Code</translation>
        </message>
        <message>
            <source>Nome Computador</source>
            <translation>Computer name</translation>
        </message>
        <message>
            <source>Estação Trabalho</source>
            <translation>Work station</translation>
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
            <source>Und</source>
            <translation>Unit</translation>
        </message>
        <message>
            <source>Incluir Produtos</source>
            <translation>Add products</translation>
        </message>
        <message>
            <source>Excluir Produtos</source>
            <translation>Delete products</translation>
        </message>
        <message>
            <source>Estação não cadastrada no Sistema ou já cadastrada para este processo!</source>
            <translation>Station not registered in the system or already registered for this process!</translation>
        </message>
        <message>
            <source>Deseja excluir o(s) registro(s) selecionado(s)?</source>
            <translation>Delete the selected record(s)?</translation>
        </message>
        <message>
            <source>Confirmação</source>
            <translation>Confirmation</translation>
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
        <name>Etiqueta</name>
        <message>
            <source>Etiquetas : 1 de %1</source>
            <translation>Labels : 1 of %1</translation>
        </message>
        <message>
            <source>Etiquetas Impressas: %1 de %2</source>
            <translation>Labels printed: %1 of %2</translation>
        </message>
        <message>
            <source>Problemas com a impressão da Etiqueta Pallet!</source>
            <translation>Problems printing the pallet label!</translation>
        </message>
        <message>
            <source>Problemas ao acessar o arquivo de impressão "%1"!</source>
            <translation>Problems accessing the print file "%1"!</translation>
        </message>
        <message>
            <source>Problemas ao ler o arquivo de impressão "%1"!</source>
            <translation>Problems reading the print file "%1"!</translation>
        </message>
        <message>
            <source>Problemas ao abrir a porta %1 da impressora !</source>
            <translation>Problems opening printer port %1!</translation>
        </message>
        <message>
            <source>Problemas ao enviar dados para a impressora !</source>
            <translation>Problems sending data to the printer!</translation>
        </message>
        <message>
            <source>Problemas ao fechar a conexão com a impressora !</source>
            <translation>Problems closing the connection to the printer!</translation>
        </message>
        <message>
            <source>Problemas ao abrir conexão com a porta %1 da impressora !</source>
            <translation>Problems opening the connection to printer port %1!</translation>
        </message>
        <message>
            <source>O campo %1 do Layout Etiqueta (%2) está vazio. Por favor verifique.</source>
            <translation>Field %1 of label layout (%2) is empty. Please check.</translation>
        </message>
        <message>
            <source>Layout Etiqueta (%1) não localizado. Por favor verifique.</source>
            <translation>Label layout (%1) not found. Please check.</translation>
        </message>
        <message>
            <source>Código ZPL 203 dpi</source>
            <translation>ZPL code 203 dpi</translation>
        </message>
        <message>
            <source>Código ZPL 300 dpi</source>
            <translation>ZPL code 300 dpi</translation>
        </message>
        <message>
            <source>Código ZPL 600 dpi</source>
            <translation>ZPL code 600 dpi</translation>
        </message>
        <message>
            <source>Comando SQL</source>
            <translation>SQL statement</translation>
        </message>
        <message>
            <source>Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de Impressão</source>
            <translation>Parameter (%1) given in the SQL of label layout (%2) is not provided by the printing routine</translation>
        </message>
        <message>
            <source>Verifique a existência do Layout Informado(%1)!</source>
            <translation>Check that the given layout (%1) exists!</translation>
        </message>
        <message>
            <source>Não foi possível criar o arquivo de impressão da caixa %1</source>
            <translation>Could not create the print file of box %1</translation>
        </message>
        <message>
            <source>O Layout Informado(%1) encontra-se inativo! Por favor, verifique!</source>
            <translation>The given layout (%1) is inactive! Please check!</translation>
        </message>
        <message>
            <source>Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: </source>
            <translation>Label not printed, weigh the box again. Layout (%1) ! Parameters: </translation>
        </message>
        <message>
            <source>Total parametros: %1</source>
            <translation>Total parameters: %1</translation>
        </message>
        <message>
            <source>Problemas ao gravar o arquivo de impressão "%1"!</source>
            <translation>Problems writing the print file "%1"!</translation>
        </message>
        <message>
            <source>Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !&#xd;</source>
            <translation>Error printing the label. Check the print layout!&#xd;</translation>
        </message>
        <message>
            <source>&#xd;&#xd;Código Técnico do Erro =&gt; %1</source>
            <translation>&#xd;&#xd;Technical error code =&gt; %1</translation>
        </message>
        <message>
            <source>Impressora Padrão não localizada !&#xd;Caso não exista impressora Padrão Instale uma ou use impressão diretamente para porta da Impressora selecionando por exemplo a porta "LPT1"!</source>
            <translation>Default printer not found!&#xd;If there is no default printer, install one or print straight to the printer's port, choosing for example the port "LPT1"!</translation>
        </message>
        <message>
            <source>Problemas ao adicionar a impressão na fila de Impressão!</source>
            <translation>Problems adding the job to the print queue!</translation>
        </message>
        <message>
            <source>Problemas ao transferir dados da impressão para fila de Impressão!</source>
            <translation>Problems transferring the job's data to the print queue!</translation>
        </message>
        <message>
            <source>Problemas ao escalonar impressão na fila de Impressão!</source>
            <translation>Problems scheduling the job in the print queue!</translation>
        </message>
        <message>
            <source>Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3</source>
            <translation>Attention: problems with parameter %1 with value %2 and data type %3</translation>
        </message>
    </context>
    <context>
        <name>DeviceWarnings</name>
        <message>
            <source>.:: Advertência ::.</source>
            <translation>.:: Warning ::.</translation>
        </message>
        <message>
            <source>Porta de Comunicação parametrizada "%1" não existe ou está indisponível.</source>
            <translation>The configured communication port "%1" does not exist or is unavailable.</translation>
        </message>
        <message>
            <source>Não foi possível abrir a porta de comunicação "%1:%2&#xd;%3</source>
            <translation>Could not open the communication port "%1:%2&#xd;%3</translation>
        </message>
        <message>
            <source>Dispositivo desconhecido.&#xd;Entre em contato com o suporte técnico!</source>
            <translation>Unknown device.&#xd;Contact technical support!</translation>
        </message>
        <message>
            <source>Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!</source>
            <translation>Attention! Scale not found! Check that the scale is switched on and connected to the work station!!</translation>
        </message>
    </context>
    <context>
        <name>ClienteHttp</name>
        <message>
            <source>Resposta grande demais (mais de %1 KB)</source>
            <translation>Answer too large (more than %1 KB)</translation>
        </message>
        <message>
            <source>Tempo de leitura esgotado (%1 ms)</source>
            <translation>Read time-out expired (%1 ms)</translation>
        </message>
    </context>
    <context>
        <name>ApplicationErrorHandler</name>
        <message>
            <source>Erro inesperado.</source>
            <translation>Unexpected error.</translation>
        </message>
    </context>
    <context>
        <name>tMaroventApi</name>
        <message>
            <source>Chave "%1" do log de integração não é um número.</source>
            <translation>Key "%1" of the integration log is not a number.</translation>
        </message>
        <message>
            <source>Chave "%1" do log de integração não é uma data.</source>
            <translation>Key "%1" of the integration log is not a date.</translation>
        </message>
        <message>
            <source>Porta de comunicação não detectada na url MaroventAPI" Por favor verifique</source>
            <translation>Communication port not found in the MaroventAPI url" Please check</translation>
        </message>
        <message>
            <source>Recurso %1 não parametrizado na MaroventAPI! Por forvor verifique</source>
            <translation>Resource %1 is not configured in the MaroventAPI! Please check</translation>
        </message>
        <message>
            <source>Ordem de Compra Integração não Informada!</source>
            <translation>Integration purchase order not given!</translation>
        </message>
        <message>
            <source>Erro na requisição</source>
            <translation>Request error</translation>
        </message>
    </context>
    <context>
        <name>ContingenciaMaroventAPI</name>
        <message>
            <source>Não foi possível ativar o modo Online, existe 1 log pendente</source>
            <translation>Could not switch to Online mode, 1 log is pending</translation>
        </message>
        <message>
            <source>Não foi possível ativar o modo Online, existem %1 logs pendentes</source>
            <translation>Could not switch to Online mode, %1 logs are pending</translation>
        </message>
    </context>
    <context>
        <name>TF_MensagemPadrao</name>
        <message>
            <source>Mensagem</source>
            <translation>Message</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>&amp;Sim</source>
            <translation>&amp;Yes</translation>
        </message>
        <message>
            <source>&amp;Não</source>
            <translation>&amp;No</translation>
        </message>
    </context>
    <context>
        <name>CicloProducao</name>
        <message>
            <source>Caixa %1 gravada (pré-etiqueta %2), mas a etiqueta não foi impressa e o registro de etiqueta não impressa não pôde ser gravado: %3. Reimprima a etiqueta desta caixa.</source>
            <translation>Box %1 recorded (pre-label %2), but its label was not printed and the label-not-printed record could not be written: %3. Reprint this box's label.</translation>
        </message>
    </context>
    <context>
        <name>PainelTurno</name>
        <message>
            <source>Todos</source>
            <translation>All</translation>
        </message>
        <message>
            <source>Sobrepeso (peso padrão)</source>
            <translation>Giveaway (standard weight)</translation>
        </message>
        <message>
            <source>Peso dado:</source>
            <translation>Weight given away:</translation>
        </message>
        <message>
            <source>Por caixa:</source>
            <translation>Per box:</translation>
        </message>
        <message>
            <source>Sobre o peso gravado:</source>
            <translation>Of the recorded weight:</translation>
        </message>
        <message>
            <source>Lote atual</source>
            <translation>Current lot</translation>
        </message>
        <message>
            <source>Peso:</source>
            <translation>Weight:</translation>
        </message>
        <message>
            <source>Amostras:</source>
            <translation>Samples:</translation>
        </message>
        <message>
            <source>Fora dos limites: %1 (abaixo %2, acima %3)</source>
            <translation>Outside the limits: %1 (below %2, above %3)</translation>
        </message>
        <message>
            <source>%1 kg</source>
            <translation>%1 kg</translation>
        </message>
        <message>
            <source>%1 %</source>
            <translation>%1 %</translation>
        </message>
        <message>
            <source>Nenhum lote no turno</source>
            <translation>No lot in the shift</translation>
        </message>
        <message>
            <source>Lote %1 - produto %2</source>
            <translation>Lot %1 - product %2</translation>
        </message>
        <message>
            <source>%1 de %2 kg</source>
            <translation>%1 of %2 kg</translation>
        </message>
        <message>
            <source>%1 de %2</source>
            <translation>%1 of %2</translation>
        </message>
    </context>
    <context>
        <name>GraficoCaixasIntervalo</name>
        <message>
            <source>Caixas por 10 minutos</source>
            <translation>Boxes per 10 minutes</translation>
        </message>
        <message>
            <source>Gravadas</source>
            <translation>Recorded</translation>
        </message>
        <message>
            <source>Recusadas</source>
            <translation>Refused</translation>
        </message>
    </context>
    <context>
        <name>GraficoRecusas</name>
        <message>
            <source>Recusas por código</source>
            <translation>Refusals by code</translation>
        </message>
        <message>
            <source>Recusas</source>
            <translation>Refusals</translation>
        </message>
    </context>
    <context>
        <name>GraficoPesos</name>
        <message>
            <source>Peso líquido: %1 a %2 kg</source>
            <translation>Net weight: %1 to %2 kg</translation>
        </message>
        <message>
            <source>Pesos do item</source>
            <translation>Item weights</translation>
        </message>
        <message>
            <source>Pesos do item: %1</source>
            <translation>Item weights: %1</translation>
        </message>
        <message>
            <source>Caixas</source>
            <translation>Boxes</translation>
        </message>
        <message>
            <source>Mínimo</source>
            <translation>Minimum</translation>
        </message>
        <message>
            <source>Máximo</source>
            <translation>Maximum</translation>
        </message>
        <message>
            <source>Peso padrão</source>
            <translation>Standard weight</translation>
        </message>
    </context>
    <context>
        <name>TF_MotivoSegundaVia</name>
        <message>
            <source>Reimprimir etiqueta</source>
            <translation>Reprint label</translation>
        </message>
        <message>
            <source>Motivo da segunda via da caixa %1:</source>
            <translation>Reason for the second copy of box %1:</translation>
        </message>
    </context>
    <context>
        <name>ReimpressaoEtiqueta</name>
        <message>
            <source>A caixa %1 pode ser reimpressa.</source>
            <translation>Box %1 may be reprinted.</translation>
        </message>
        <message>
            <source>Etiqueta da caixa %1 reimpressa.</source>
            <translation>Label of box %1 reprinted.</translation>
        </message>
        <message>
            <source>Caixa %1 não encontrada.</source>
            <translation>Box %1 not found.</translation>
        </message>
        <message>
            <source>Registro recusado: não há etiqueta de caixa para reimprimir.</source>
            <translation>Refused row: there is no box label to reprint.</translation>
        </message>
        <message>
            <source>A caixa foi gravada sem número: a etiqueta não pode ser reimpressa.</source>
            <translation>The box was recorded without a number: its label cannot be reprinted.</translation>
        </message>
        <message>
            <source>A caixa %1 foi estornada ou cancelada: a etiqueta não pode ser reimpressa.</source>
            <translation>Box %1 was reversed or cancelled: its label cannot be reprinted.</translation>
        </message>
        <message>
            <source>Usuário sem permissão para reimprimir etiquetas.</source>
            <translation>User without permission to reprint labels.</translation>
        </message>
        <message>
            <source>Motivo de segunda via não encontrado.</source>
            <translation>Second copy reason not found.</translation>
        </message>
        <message>
            <source>A etiqueta da caixa %1 não foi reimpressa.</source>
            <translation>The label of box %1 was not reprinted.</translation>
        </message>
    </context>
    <context>
        <name>EnvioEtiqueta</name>
        <message>
            <source>pré-etiqueta %1</source>
            <translation>pre-label %1</translation>
        </message>
        <message>
            <source>Caixas gravadas sem etiqueta impressa (%1): %2</source>
            <translation>Boxes recorded without a printed label (%1): %2</translation>
        </message>
    </context>
    <context>
        <name>RelatorioTurno</name>
        <message>
            <source>A linha de produção %1 não existe.</source>
            <translation>Production line %1 does not exist.</translation>
        </message>
        <message>
            <source>Não foi possível gravar o relatório em %1: %2</source>
            <translation>The report could not be written to %1: %2</translation>
        </message>
        <message>
            <source>Relatório de Fim de Turno</source>
            <translation>End-of-Shift Report</translation>
        </message>
        <message>
            <source>Todas as linhas</source>
            <translation>All lines</translation>
        </message>
        <message>
            <source>Linha:</source>
            <translation>Line:</translation>
        </message>
        <message>
            <source>Data de produção:</source>
            <translation>Production date:</translation>
        </message>
        <message>
            <source>Resumo</source>
            <translation>Summary</translation>
        </message>
        <message>
            <source>Caixas gravadas</source>
            <translation>Boxes recorded</translation>
        </message>
        <message>
            <source>Kg gravados</source>
            <translation>Kg recorded</translation>
        </message>
        <message>
            <source>Caixas recusadas</source>
            <translation>Boxes refused</translation>
        </message>
        <message>
            <source>Caixas sem etiqueta impressa</source>
            <translation>Boxes without a printed label</translation>
        </message>
        <message>
            <source>Primeira caixa</source>
            <translation>First box</translation>
        </message>
        <message>
            <source>Última caixa</source>
            <translation>Last box</translation>
        </message>
        <message>
            <source>Recusas por código</source>
            <translation>Refusals by code</translation>
        </message>
        <message>
            <source>Nenhuma recusa.</source>
            <translation>No refusals.</translation>
        </message>
        <message>
            <source>Erro</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>Caixas</source>
            <translation>Boxes</translation>
        </message>
        <message>
            <source>Sobrepeso (peso padrão)</source>
            <translation>Giveaway (standard weight)</translation>
        </message>
        <message>
            <source>Caixas de peso padrão</source>
            <translation>Standard-weight boxes</translation>
        </message>
        <message>
            <source>Kg lidos na balança</source>
            <translation>Kg read on the scale</translation>
        </message>
        <message>
            <source>Kg gravados (peso padrão)</source>
            <translation>Kg recorded (standard weight)</translation>
        </message>
        <message>
            <source>Kg dados</source>
            <translation>Kg given away</translation>
        </message>
        <message>
            <source>Kg dados por caixa</source>
            <translation>Kg given away per box</translation>
        </message>
        <message>
            <source>Percentual do peso gravado</source>
            <translation>Percentage of the recorded weight</translation>
        </message>
        <message>
            <source>Lotes</source>
            <translation>Lots</translation>
        </message>
        <message>
            <source>Nenhum lote.</source>
            <translation>No lots.</translation>
        </message>
        <message>
            <source>Lote (sequência)</source>
            <translation>Lot (sequence)</translation>
        </message>
        <message>
            <source>Produto</source>
            <translation>Product</translation>
        </message>
        <message>
            <source>Kg produzidos</source>
            <translation>Kg produced</translation>
        </message>
        <message>
            <source>Kg limite</source>
            <translation>Kg limit</translation>
        </message>
        <message>
            <source>Amostras</source>
            <translation>Samples</translation>
        </message>
        <message>
            <source>Hora a hora</source>
            <translation>Hour by hour</translation>
        </message>
        <message>
            <source>Nenhuma caixa.</source>
            <translation>No boxes.</translation>
        </message>
        <message>
            <source>Hora</source>
            <translation>Hour</translation>
        </message>
        <message>
            <source>Gravadas</source>
            <translation>Recorded</translation>
        </message>
        <message>
            <source>Recusadas</source>
            <translation>Refused</translation>
        </message>
    </context>
    <context>
        <name>ServicoQuadro</name>
        <message>
            <source>Falha ao ler as figuras do quadro: %1</source>
            <translation>Could not read the board's figures: %1</translation>
        </message>
        <message>
            <source>Arquivo de token ilegível ou vazio: %1</source>
            <translation>Token file unreadable or empty: %1</translation>
        </message>
        <message>
            <source>Não foi possível abrir o banco de dados somente para leitura: %1</source>
            <translation>Could not open the database read-only: %1</translation>
        </message>
        <message>
            <source>Não foi possível escutar em %1:%2</source>
            <translation>Could not listen on %1:%2</translation>
        </message>
        <message>
            <source>Quadro da planta em %1://%2:%3/</source>
            <translation>Plant board at %1://%2:%3/</translation>
        </message>
        <message>
            <source>Não foi possível criar o arquivo de token %1: %2</source>
            <translation>Could not create the token file %1: %2</translation>
        </message>
        <message>
            <source>Token novo em %1 (%2 bits).</source>
            <translation>New token in %1 (%2 bits).</translation>
        </message>
        <message>
            <source>Token fraco demais em %1: cerca de %2 bits, são precisos pelo menos %3 (32 caracteres aleatórios de letras e dígitos). Crie um com torva-board --new-token ARQUIVO.</source>
            <translation>Token in %1 too weak: about %2 bits, at least %3 are needed (32 random letters and digits). Make one with torva-board --new-token FILE.</translation>
        </message>
        <message>
            <source>Este sistema não tem suporte a TLS.</source>
            <translation>This system has no TLS support.</translation>
        </message>
        <message>
            <source>Certificado ilegível: %1</source>
            <translation>Certificate unreadable: %1</translation>
        </message>
        <message>
            <source>Chave privada ilegível (PEM sem senha): %1</source>
            <translation>Private key unreadable (PEM without a passphrase): %1</translation>
        </message>
    </context>
</TS>
