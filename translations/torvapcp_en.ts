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
        <name>EstacaoProducao</name>
        <message>
            <source>A esteira "%1" desta linha não é atendida por esta estação (leitor e balança seriais).</source>
            <translation>The "%1" conveyor of this line is not served by this station (serial reader and scale).</translation>
        </message>
    </context>
</TS>
