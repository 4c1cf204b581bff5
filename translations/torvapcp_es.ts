<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
    <context>
        <name>HostMainWindow</name>
        <message>
            <source>Controle de produção</source>
            <translation>Control de producción</translation>
        </message>
        <message>
            <source>&amp;Produção</source>
            <translation>&amp;Producción</translation>
        </message>
        <message>
            <source>&amp;Idioma</source>
            <translation>&amp;Idioma</translation>
        </message>
        <message>
            <source>Linhas de produção</source>
            <translation>Líneas de producción</translation>
        </message>
        <message>
            <source>Linhas de produção (modal)</source>
            <translation>Líneas de producción (modal)</translation>
        </message>
        <message>
            <source>Produção automatizada</source>
            <translation>Producción automatizada</translation>
        </message>
        <message>
            <source>Produção automatizada (modal)</source>
            <translation>Producción automatizada (modal)</translation>
        </message>
        <message>
            <source>Sair</source>
            <translation>Salir</translation>
        </message>
        <message>
            <source>Escolha uma janela no menu Produção.</source>
            <translation>Elija una ventana en el menú Producción.</translation>
        </message>
    </context>
    <context>
        <name>WindowOpener</name>
        <message>
            <source>A janela %1 não está disponível.</source>
            <translation>La ventana %1 no está disponible.</translation>
        </message>
        <message>
            <source>Data/hora do servidor é muito diferente do computador local.</source>
            <translation>La fecha/hora del servidor es muy diferente de la del ordenador local.</translation>
        </message>
    </context>
    <context>
        <name>EsteiraBibliotecaTags</name>
        <message>
            <source>Ocorreu uma falha na carga da biblioteca dinâmica</source>
            <translation>Ocurrió un fallo al cargar la biblioteca dinámica</translation>
        </message>
    </context>
    <context>
        <name>TF_LinhaProducaoDetalheMaroventAPIContingencia</name>
        <message>
            <source>Marovent API - Contingência</source>
            <translation>Marovent API - Contingencia</translation>
        </message>
        <message>
            <source>Linha de Produção</source>
            <translation>Línea de producción</translation>
        </message>
        <message>
            <source>Data</source>
            <translation>Fecha</translation>
        </message>
        <message>
            <source>Motivo</source>
            <translation>Motivo</translation>
        </message>
        <message>
            <source>&amp;Sair</source>
            <translation>&amp;Salir</translation>
        </message>
        <message>
            <source>Logs Pendentes</source>
            <translation>Registros pendientes</translation>
        </message>
        <message>
            <source>Filtrar</source>
            <translation>Filtrar</translation>
        </message>
        <message>
            <source>Aguardando resposta da API de integração...</source>
            <translation>Esperando respuesta de la API de integración...</translation>
        </message>
        <message>
            <source>Id</source>
            <translation>Id</translation>
        </message>
        <message>
            <source>Situação</source>
            <translation>Situación</translation>
        </message>
        <message>
            <source>Data/Hora do envio</source>
            <translation>Fecha/hora del envío</translation>
        </message>
        <message>
            <source>Identificador</source>
            <translation>Identificador</translation>
        </message>
        <message>
            <source>Chave</source>
            <translation>Clave</translation>
        </message>
        <message>
            <source>Mensagem Retorno</source>
            <translation>Mensaje de retorno</translation>
        </message>
        <message>
            <source>JSON (Enviado)</source>
            <translation>JSON (enviado)</translation>
        </message>
        <message>
            <source>JSON (Retorno)</source>
            <translation>JSON (retorno)</translation>
        </message>
        <message>
            <source>API Online</source>
            <translation>API en línea</translation>
        </message>
        <message>
            <source>API Offline</source>
            <translation>API fuera de línea</translation>
        </message>
        <message>
            <source>Ativar Modo Online</source>
            <translation>Activar modo en línea</translation>
        </message>
        <message>
            <source>Ativar Modo Offline</source>
            <translation>Activar modo fuera de línea</translation>
        </message>
        <message>
            <source>Informe o motivo de contingência!</source>
            <translation>¡Informe el motivo de la contingencia!</translation>
        </message>
        <message>
            <source>Atenção</source>
            <translation>Atención</translation>
        </message>
        <message>
            <source>Operação Relizada com Sucesso!</source>
            <translation>¡Operación realizada con éxito!</translation>
        </message>
        <message>
            <source>Informação</source>
            <translation>Información</translation>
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
            <translation>Línea de Producción</translation>
        </message>
        <message>
            <source>Data de Produção</source>
            <translation>Fecha de Producción</translation>
        </message>
        <message>
            <source>Estação de Trabalho</source>
            <translation>Estación de Trabajo</translation>
        </message>
        <message>
            <source>Monitorar</source>
            <translation>Monitorear</translation>
        </message>
        <message>
            <source>Atualizar registros</source>
            <translation>Actualizar registros</translation>
        </message>
        <message>
            <source>Imprimir tabela de erros</source>
            <translation>Imprimir tabla de errores</translation>
        </message>
        <message>
            <source>Legendas:</source>
            <translation>Leyendas:</translation>
        </message>
        <message>
            <source>Erros gerais</source>
            <translation>Errores generales</translation>
        </message>
        <message>
            <source>Caixa já utilizada</source>
            <translation>Caja ya utilizada</translation>
        </message>
        <message>
            <source>Iniciar</source>
            <translation>Iniciar</translation>
        </message>
        <message>
            <source>Parar</source>
            <translation>Detener</translation>
        </message>
        <message>
            <source>Parado</source>
            <translation>Detenido</translation>
        </message>
        <message>
            <source>Produção Automática - Asuan</source>
            <translation>Producción Automática - Asuan</translation>
        </message>
        <message>
            <source>Produção Automática - Conexão Balança/Leitor Serial</source>
            <translation>Producción Automática - Conexión Balanza/Lector Serial</translation>
        </message>
        <message>
            <source>Aguardando iniciar o processo...</source>
            <translation>Esperando iniciar el proceso...</translation>
        </message>
        <message>
            <source>Aguardando a pesagem...</source>
            <translation>Esperando el pesaje...</translation>
        </message>
        <message>
            <source>ERP Disponível - Aguardando...</source>
            <translation>ERP Disponible - Esperando...</translation>
        </message>
        <message>
            <source>Lendo Peso...</source>
            <translation>Leyendo Peso...</translation>
        </message>
        <message>
            <source>ERP Disponível - Aguardando Retorno Server Aplipack...</source>
            <translation>ERP Disponible - Esperando Retorno Server Aplipack...</translation>
        </message>
        <message>
            <source>Executando Processo...</source>
            <translation>Ejecutando Proceso...</translation>
        </message>
        <message>
            <source>ERP Disponível - Aguardando Retorno...</source>
            <translation>ERP Disponible - Esperando Retorno...</translation>
        </message>
        <message>
            <source>Processando Retorno...</source>
            <translation>Procesando Retorno...</translation>
        </message>
    </context>
    <context>
        <name>ModeloGradeProducao</name>
        <message>
            <source>Registro</source>
            <translation>Registro</translation>
        </message>
        <message>
            <source>Serial</source>
            <translation>Serie</translation>
        </message>
        <message>
            <source>Produto</source>
            <translation>Producto</translation>
        </message>
        <message>
            <source>Descrição</source>
            <translation>Descripción</translation>
        </message>
        <message>
            <source>Peso Bruto</source>
            <translation>Peso Bruto</translation>
        </message>
        <message>
            <source>Tara</source>
            <translation>Tara</translation>
        </message>
        <message>
            <source>Peso Liquido</source>
            <translation>Peso Neto</translation>
        </message>
        <message>
            <source>Qtd</source>
            <translation>Cant</translation>
        </message>
        <message>
            <source>OP</source>
            <translation>OP</translation>
        </message>
        <message>
            <source>Número</source>
            <translation>Número</translation>
        </message>
        <message>
            <source>Mensagem</source>
            <translation>Mensaje</translation>
        </message>
    </context>
    <context>
        <name>DispositivosEstacao</name>
        <message>
            <source>.:: Advertência ::.</source>
            <translation>.:: Advertencia ::.</translation>
        </message>
        <message>
            <source>ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.</source>
            <translation>¡ATENCIÓN! No existen balanzas parametrizadas. Por favor verifique.</translation>
        </message>
        <message>
            <source>ATENÇÃO! Terminal sem porta serial configurada. Por favor verifique.</source>
            <translation>¡ATENCIÓN! Terminal sin puerto serial configurado. Por favor verifique.</translation>
        </message>
    </context>
    <context>
        <name>EstacaoProducao</name>
        <message>
            <source>A esteira "%1" desta linha não é atendida por esta estação (leitor e balança seriais).</source>
            <translation>La cinta "%1" de esta línea no es atendida por esta estación (lector y balanza seriales).</translation>
        </message>
    </context>
</TS>
