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
</TS>
