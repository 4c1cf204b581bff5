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
</TS>
