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
</TS>
