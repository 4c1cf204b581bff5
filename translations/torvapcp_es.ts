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
            <source>A leitura ainda não terminou; feche novamente.</source>
            <translation>La lectura aún no ha terminado; cierre de nuevo.</translation>
        </message>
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
        <name>LigacaoEsteira</name>
        <message>
            <source>Não foi possível abrir a porta de comunicação</source>
            <translation>No fue posible abrir el puerto de comunicación</translation>
        </message>
        <message>
            <source>ERROR_9995: Tag referente ao servidor divergente ou não parametrizada</source>
            <translation>ERROR_9995: Tag del servidor divergente o no parametrizada</translation>
        </message>
    </context>
    <context>
        <name>TF_DetailGrid5</name>
        <message>
            <source>&amp;Novo</source>
            <translation>&amp;Nuevo</translation>
        </message>
        <message>
            <source>Gravar e inserir um registro</source>
            <translation>Grabar e insertar un registro</translation>
        </message>
        <message>
            <source>&amp;Grava</source>
            <translation>&amp;Graba</translation>
        </message>
        <message>
            <source>Gravar e fechar a tela</source>
            <translation>Grabar y cerrar la pantalla</translation>
        </message>
        <message>
            <source>&amp;Sair</source>
            <translation>&amp;Salir</translation>
        </message>
        <message>
            <source>Fechar a janela</source>
            <translation>Cerrar la ventana</translation>
        </message>
        <message>
            <source>&amp;Adiciona</source>
            <translation>&amp;Agrega</translation>
        </message>
        <message>
            <source>&amp;Modifica</source>
            <translation>&amp;Modifica</translation>
        </message>
        <message>
            <source>&amp;Exclui</source>
            <translation>&amp;Borra</translation>
        </message>
        <message>
            <source>Deseja excluir registro?</source>
            <translation>Desea borrar el registro?</translation>
        </message>
        <message>
            <source>Confirmação</source>
            <translation>Confirmación</translation>
        </message>
        <message>
            <source>Dados alterados. Deseja gravar o registro?</source>
            <translation>Desea gravar el registro?</translation>
        </message>
    </context>
    <context>
        <name>TF_EntryGrid5</name>
        <message>
            <source>&amp;Novo</source>
            <translation>&amp;Nuevo</translation>
        </message>
        <message>
            <source>Cria um novo registro</source>
            <translation>Crea un nuevo registro</translation>
        </message>
        <message>
            <source>&amp;Altera</source>
            <translation>&amp;Altera</translation>
        </message>
        <message>
            <source>Altera o registro corrente</source>
            <translation>Altera el registro actual</translation>
        </message>
        <message>
            <source>&amp;Exclui</source>
            <translation>&amp;Borra</translation>
        </message>
        <message>
            <source>Exclui o registro corrente</source>
            <translation>Borra el registro actual</translation>
        </message>
        <message>
            <source>&amp;Localiza</source>
            <translation>&amp;Localiza</translation>
        </message>
        <message>
            <source>Localiza um registro</source>
            <translation>Localiza un registro</translation>
        </message>
        <message>
            <source>&amp;Pesquisa</source>
            <translation>&amp;Búsqueda</translation>
        </message>
        <message>
            <source>&amp;Filtro</source>
            <translation>&amp;Filtro</translation>
        </message>
        <message>
            <source>Filtra os dados</source>
            <translation>Filtra los datos</translation>
        </message>
        <message>
            <source>&amp;Imprime</source>
            <translation>&amp;Imprime</translation>
        </message>
        <message>
            <source>Imprime relatório de conferência</source>
            <translation>Imprime informe de conferencia</translation>
        </message>
        <message>
            <source>&amp;Sair</source>
            <translation>&amp;Salir</translation>
        </message>
        <message>
            <source>Fechar a janela</source>
            <translation>Cerrar la ventana</translation>
        </message>
        <message>
            <source>Listagem </source>
            <translation>Listado </translation>
        </message>
    </context>
    <context>
        <name>TF_Erro</name>
        <message>
            <source>Mensagem</source>
            <translation>Mensaje</translation>
        </message>
        <message>
            <source>&amp;OK</source>
            <translation>&amp;OK</translation>
        </message>
        <message>
            <source>Copiar informações técnicas</source>
            <translation>Copiar informaciones técnicas</translation>
        </message>
        <message>
            <source>Fechar</source>
            <translation>Cerrar</translation>
        </message>
    </context>
    <context>
        <name>TF_FiltroGlobal2</name>
        <message>
            <source>Erro no Critério de Seleção!</source>
            <translation>¡Error en el criterio de selección!</translation>
        </message>
        <message>
            <source>Data Inválida!</source>
            <translation>¡Fecha inválida!</translation>
        </message>
        <message>
            <source>Formato válido : DD/MM/AAAA</source>
            <translation>Formato válido : DD/MM/AAAA</translation>
        </message>
        <message>
            <source>Filtro</source>
            <translation>Filtro</translation>
        </message>
        <message>
            <source>&amp;OK</source>
            <translation>&amp;OK</translation>
        </message>
        <message>
            <source>&amp;Cancela</source>
            <translation>&amp;Cancela</translation>
        </message>
        <message>
            <source>Critério de Seleção</source>
            <translation>Criterio de Selección</translation>
        </message>
        <message>
            <source>Campo</source>
            <translation>Campo</translation>
        </message>
        <message>
            <source>Operador</source>
            <translation>Operador</translation>
        </message>
        <message>
            <source>Valor</source>
            <translation>Valor</translation>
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
            <translation>&lt;Insertar un Título&gt;</translation>
        </message>
    </context>
    <context>
        <name>TF_PesquisaGlobal</name>
        <message>
            <source>Pesquisa </source>
            <translation>Búsqueda </translation>
        </message>
        <message>
            <source>&amp;OK</source>
            <translation>&amp;OK</translation>
        </message>
        <message>
            <source>&amp;Cancela</source>
            <translation>&amp;Cancela</translation>
        </message>
        <message>
            <source>&amp;Pesquisar</source>
            <translation>&amp;Buscar</translation>
        </message>
        <message>
            <source>Modo de Pesquisa:</source>
            <translation>Modo de búsqueda:</translation>
        </message>
        <message>
            <source>Conteúdo</source>
            <translation>Contenido</translation>
        </message>
        <message>
            <source>Iniciado por</source>
            <translation>Iniciado por</translation>
        </message>
        <message>
            <source>Finalizado por</source>
            <translation>Finalizado por</translation>
        </message>
        <message>
            <source>Erro no filtro!</source>
            <translation>¡Error en el filtro!</translation>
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
            <translation>&amp;Buscar</translation>
        </message>
    </context>
    <context>
        <name>TF_PesquisaGlobal5</name>
        <message>
            <source>Pesquisa </source>
            <translation>Búsqueda </translation>
        </message>
        <message>
            <source>&amp;OK</source>
            <translation>&amp;OK</translation>
        </message>
        <message>
            <source>&amp;Cancela</source>
            <translation>&amp;Cancela</translation>
        </message>
        <message>
            <source>&amp;Localizar</source>
            <translation>&amp;Localizar</translation>
        </message>
        <message>
            <source>Localiza um registro</source>
            <translation>Localiza un registro</translation>
        </message>
        <message>
            <source>&amp;Maiúsculas</source>
            <translation>&amp;Mayúsculas</translation>
        </message>
        <message>
            <source>Mi&amp;núsculas</source>
            <translation>Mi&amp;núsculas</translation>
        </message>
        <message>
            <source>&amp;Idêntico</source>
            <translation>&amp;Idéntico</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancela</source>
            <translation>Cancela</translation>
        </message>
    </context>
    <context>
        <name>TF_PesquisaGlobal5Report</name>
        <message>
            <source>Pesquisa </source>
            <translation>Búsqueda </translation>
        </message>
        <message>
            <source>&amp;OK</source>
            <translation>&amp;OK</translation>
        </message>
        <message>
            <source>&amp;Cancela</source>
            <translation>&amp;Cancela</translation>
        </message>
        <message>
            <source>&amp;Localizar</source>
            <translation>&amp;Localizar</translation>
        </message>
        <message>
            <source>Localiza um registro</source>
            <translation>Localiza un registro</translation>
        </message>
        <message>
            <source>&amp;Maiúsculas</source>
            <translation>&amp;Mayúsculas</translation>
        </message>
        <message>
            <source>Mi&amp;núsculas</source>
            <translation>Mi&amp;núsculas</translation>
        </message>
        <message>
            <source>&amp;Idêntico</source>
            <translation>&amp;Idéntico</translation>
        </message>
        <message>
            <source>Ativos</source>
            <translation>Activos</translation>
        </message>
        <message>
            <source>Inativos</source>
            <translation>Inactivos</translation>
        </message>
        <message>
            <source>Selecionar Todos</source>
            <translation>Seleccionar todos</translation>
        </message>
        <message>
            <source>Desmarcar Todos</source>
            <translation>Desmarcar todos</translation>
        </message>
        <message>
            <source>Inverter Seleção</source>
            <translation>Invertir selección</translation>
        </message>
        <message>
            <source>Informe uma das situações, "Ativo" ou "Inativo" !</source>
            <translation>Informe una de las situaciones, "Activo" o "Inactivo" !</translation>
        </message>
        <message>
            <source>Atenção</source>
            <translation>Atención</translation>
        </message>
    </context>
    <context>
        <name>TF_Preview</name>
        <message>
            <source>Visualização</source>
            <translation>Visualización</translation>
        </message>
        <message>
            <source>&amp;Sair</source>
            <translation>&amp;Salir</translation>
        </message>
        <message>
            <source>Fechar a janela</source>
            <translation>Cerrar la ventana</translation>
        </message>
        <message>
            <source>&amp;Imprime</source>
            <translation>&amp;Imprime</translation>
        </message>
        <message>
            <source>Imprimir o relatório</source>
            <translation>Imprimir el informe</translation>
        </message>
        <message>
            <source>Primeira página</source>
            <translation>Primera página</translation>
        </message>
        <message>
            <source>Página anterior</source>
            <translation>Página anterior</translation>
        </message>
        <message>
            <source>Próxima página</source>
            <translation>Próxima página</translation>
        </message>
        <message>
            <source>Última página</source>
            <translation>Última página</translation>
        </message>
        <message>
            <source>Paginação</source>
            <translation>Paginación</translation>
        </message>
        <message>
            <source>Ir para a página ...</source>
            <translation>Ir a la página ...</translation>
        </message>
        <message>
            <source>Zoom</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>Largura da Página</source>
            <translation>Ancho de página</translation>
        </message>
        <message>
            <source>Página Inteira</source>
            <translation>Página entera</translation>
        </message>
        <message>
            <source>Tamanho Normal</source>
            <translation>Tamaño normal</translation>
        </message>
        <message>
            <source>Imprime</source>
            <translation>Imprime</translation>
        </message>
        <message>
            <source>Ir para página ...</source>
            <translation>Ir a página ...</translation>
        </message>
        <message>
            <source>Sair</source>
            <translation>Salir</translation>
        </message>
        <message>
            <source>Página %1 de %2</source>
            <translation>Página %1 de %2</translation>
        </message>
    </context>
    <context>
        <name>TF_ProcessarContabilizacaoInconsistencia</name>
        <message>
            <source>Empresa</source>
            <translation>Empresa</translation>
        </message>
        <message>
            <source>Data</source>
            <translation>Fecha</translation>
        </message>
        <message>
            <source>Chave</source>
            <translation>Clave</translation>
        </message>
        <message>
            <source>Espécie</source>
            <translation>Especie</translation>
        </message>
        <message>
            <source>Documento</source>
            <translation>Documento</translation>
        </message>
        <message>
            <source>Inconsistências Contábeis</source>
            <translation>Inconsistencias contables</translation>
        </message>
        <message>
            <source>&amp;Imprime</source>
            <translation>&amp;Imprime</translation>
        </message>
        <message>
            <source>Imprimir o relatório</source>
            <translation>Imprimir el informe</translation>
        </message>
        <message>
            <source>Descrição</source>
            <translation>Descripción</translation>
        </message>
        <message>
            <source>Total:</source>
            <translation>Total:</translation>
        </message>
        <message>
            <source>Relação Inconsistências Contabilização</source>
            <translation>Relación de inconsistencias de contabilización</translation>
        </message>
        <message>
            <source>Empresa:</source>
            <translation>Empresa:</translation>
        </message>
        <message>
            <source>Período:</source>
            <translation>Período:</translation>
        </message>
        <message>
            <source>Emissão:</source>
            <translation>Emisión:</translation>
        </message>
        <message>
            <source>Pag.:</source>
            <translation>Pág.:</translation>
        </message>
    </context>
    <context>
        <name>TF_Relatorio_Default5</name>
        <message>
            <source>Visualização</source>
            <translation>Visualización</translation>
        </message>
        <message>
            <source>Título do Relatório</source>
            <translation>Título del informe</translation>
        </message>
        <message>
            <source>Emissão:</source>
            <translation>Emisión:</translation>
        </message>
        <message>
            <source>Página:</source>
            <translation>Página:</translation>
        </message>
    </context>
    <context>
        <name>TF_Single_Form5</name>
        <message>
            <source>&amp;Sair</source>
            <translation>&amp;Salir</translation>
        </message>
        <message>
            <source>Fechar a tela</source>
            <translation>Cerrar la pantalla</translation>
        </message>
    </context>
    <context>
        <name>EstacaoProducao</name>
        <message>
            <source>A leitura anterior ainda não terminou; tente novamente.</source>
            <translation>La lectura anterior aún no ha terminado; inténtelo de nuevo.</translation>
        </message>
    </context>
</TS>
