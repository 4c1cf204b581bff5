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
        <message>
            <source>Banco de dados não encontrado.</source>
            <translation>Base de datos no encontrada.</translation>
        </message>
    </context>
    <context>
        <name>TF_ProducaoAutomatizada</name>
        <message>
            <source>Painel do turno</source>
            <translation>Panel del turno</translation>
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
            <source>Relatório de fim de turno</source>
            <translation>Informe de fin de turno</translation>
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
        <message>
            <source>Sem comunicação com o PLC - Tentando reconectar...</source>
            <translation>Sin comunicación con el PLC - Intentando reconectar...</translation>
        </message>
        <message>
            <source>Sem conexão com o Server Aplipack - Tentando reconectar...</source>
            <translation>Sin conexión con el Server Aplipack - Intentando reconectar...</translation>
        </message>
        <message>
            <source>A leitura ainda não terminou; feche novamente.</source>
            <translation>La lectura aún no ha terminado; cierre de nuevo.</translation>
        </message>
        <message>
            <source>Etiqueta não impressa</source>
            <translation>Etiqueta no impresa</translation>
        </message>
        <message>
            <source>Reimprimir etiqueta</source>
            <translation>Reimprimir etiqueta</translation>
        </message>
        <message>
            <source>Reimprima-as na grade (botão direito, &quot;Reimprimir etiqueta&quot;).</source>
            <translation>Reimprímalas en la grilla (botón derecho, &quot;Reimprimir etiqueta&quot;).</translation>
        </message>
        <message>
            <source>Atenção</source>
            <translation>Atención</translation>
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
        <message>
            <source>A leitura anterior ainda não terminou; tente novamente.</source>
            <translation>La lectura anterior aún no ha terminado; inténtelo de nuevo.</translation>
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
        <name>RelatorioErros</name>
        <message>
            <source>Tabela de Erros do PLC / ERP</source>
            <translation>Tabla de Errores del PLC / ERP</translation>
        </message>
        <message>
            <source>Código DataMatrix</source>
            <translation>Código DataMatrix</translation>
        </message>
        <message>
            <source>Descrição do Erro</source>
            <translation>Descripción del Error</translation>
        </message>
        <message>
            <source>Página:</source>
            <translation>Página:</translation>
        </message>
    </context>
    <context>
        <name>TF_LinhaProducao</name>
        <message>
            <source>Linha de Produção</source>
            <translation>Línea de Producción</translation>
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
            <source>Empresa</source>
            <translation>Empresa</translation>
        </message>
        <message>
            <source>Linha</source>
            <translation>Línea</translation>
        </message>
        <message>
            <source>Descrição</source>
            <translation>Descripción</translation>
        </message>
    </context>
    <context>
        <name>TF_LinhaProducaoDetalhe</name>
        <message>
            <source>Detalhes Linha de Produção</source>
            <translation>Detalles Línea de Producción</translation>
        </message>
        <message>
            <source>Geral</source>
            <translation>General</translation>
        </message>
        <message>
            <source>Matéria-Prima/Insumos</source>
            <translation>Materia Prima/Insumos</translation>
        </message>
        <message>
            <source>Processos de Produção</source>
            <translation>Procesos de Producción</translation>
        </message>
        <message>
            <source>Controle de Lote Abate na OP</source>
            <translation>Control de Lote de Faena en la OP</translation>
        </message>
        <message>
            <source>Usuários</source>
            <translation>Usuarios</translation>
        </message>
        <message>
            <source>Contabilidade</source>
            <translation>Contabilidad</translation>
        </message>
        <message>
            <source>Indicadores</source>
            <translation>Indicadores</translation>
        </message>
        <message>
            <source>API Integração</source>
            <translation>API Integración</translation>
        </message>
        <message>
            <source>Automação</source>
            <translation>Automatización</translation>
        </message>
        <message>
            <source>Tipo Processo</source>
            <translation>Tipo Proceso</translation>
        </message>
        <message>
            <source>Desossa</source>
            <translation>Desosado</translation>
        </message>
        <message>
            <source>Abate/Miúdos</source>
            <translation>Faena/Menudencias</translation>
        </message>
        <message>
            <source>Tendal</source>
            <translation>Cámara de Medias Reses</translation>
        </message>
        <message>
            <source>Industrializado</source>
            <translation>Industrializado</translation>
        </message>
        <message>
            <source>Beneficiamento Externo</source>
            <translation>Procesamiento Externo</translation>
        </message>
        <message>
            <source>Ativa</source>
            <translation>Activa</translation>
        </message>
        <message>
            <source>Tipo Abate</source>
            <translation>Tipo Faena</translation>
        </message>
        <message>
            <source>Bovinos</source>
            <translation>Bovinos</translation>
        </message>
        <message>
            <source>Suínos</source>
            <translation>Porcinos</translation>
        </message>
        <message>
            <source>Utiliza Plano de Armazenagem</source>
            <translation>Utiliza Plan de Almacenaje</translation>
        </message>
        <message>
            <source>Linha</source>
            <translation>Línea</translation>
        </message>
        <message>
            <source>Empresa</source>
            <translation>Empresa</translation>
        </message>
        <message>
            <source>Descrição</source>
            <translation>Descripción</translation>
        </message>
        <message>
            <source>Objeto de Custo</source>
            <translation>Objeto de Costo</translation>
        </message>
        <message>
            <source>Gerencial</source>
            <translation>Gerencial</translation>
        </message>
        <message>
            <source>Operacional</source>
            <translation>Operacional</translation>
        </message>
        <message>
            <source>Código Fábrica (uso código barras)</source>
            <translation>Código Fábrica (uso código de barras)</translation>
        </message>
        <message>
            <source>Almoxarifado Produção</source>
            <translation>Depósito Producción</translation>
        </message>
        <message>
            <source>Endereço Almoxarifado</source>
            <translation>Ubicación Depósito</translation>
        </message>
        <message>
            <source>S.I.F.</source>
            <translation>S.I.F.</translation>
        </message>
        <message>
            <source>Local de Produção</source>
            <translation>Local de Producción</translation>
        </message>
        <message>
            <source>Dias de duração da Produção</source>
            <translation>Días de duración de la Producción</translation>
        </message>
        <message>
            <source>Limite Dias Reabertura Produção</source>
            <translation>Límite Días Reapertura Producción</translation>
        </message>
        <message>
            <source>Limite Dias Futuro para Data Etiqueta</source>
            <translation>Límite Días Futuros para Fecha Etiqueta</translation>
        </message>
        <message>
            <source>Data Encerramento Produção</source>
            <translation>Fecha Cierre Producción</translation>
        </message>
        <message>
            <source>Igual Data Última Movimentação</source>
            <translation>Igual Fecha Último Movimiento</translation>
        </message>
        <message>
            <source>Maior ou Igual Data Última Movimentação</source>
            <translation>Mayor o Igual Fecha Último Movimiento</translation>
        </message>
        <message>
            <source>Identif. Produto (Saída Produção)</source>
            <translation>Identif. Producto (Salida Producción)</translation>
        </message>
        <message>
            <source>Manual</source>
            <translation>Manual</translation>
        </message>
        <message>
            <source>Código de Barras EAN</source>
            <translation>Código de Barras EAN</translation>
        </message>
        <message>
            <source>Desativar Controle de Peças Produzidas</source>
            <translation>Desactivar Control de Piezas Producidas</translation>
        </message>
        <message>
            <source>Permite Selecionar OP na Saída da Produção</source>
            <translation>Permite Seleccionar OP en la Salida de Producción</translation>
        </message>
        <message>
            <source>Permite Localizar O.P na Saída da Produção com Código de Barras</source>
            <translation>Permite Localizar O.P en la Salida de Producción con Código de Barras</translation>
        </message>
        <message>
            <source>LayOut Etiqueta</source>
            <translation>Diseño Etiqueta</translation>
        </message>
        <message>
            <source>Data de Produção Igual a Data de Programação da O.P.</source>
            <translation>Fecha de Producción Igual a Fecha de Programación de la O.P.</translation>
        </message>
        <message>
            <source>Informar quantidade de peças na Pesagem Produção</source>
            <translation>Informar cantidad de piezas en el Pesaje de Producción</translation>
        </message>
        <message>
            <source>Possui Etapas de Fabricação</source>
            <translation>Posee Etapas de Fabricación</translation>
        </message>
        <message>
            <source>Utiliza Turno de Produção</source>
            <translation>Utiliza Turno de Producción</translation>
        </message>
        <message>
            <source>Executa Operação</source>
            <translation>Ejecuta Operación</translation>
        </message>
        <message>
            <source>Produção</source>
            <translation>Producción</translation>
        </message>
        <message>
            <source>Reprocessamento</source>
            <translation>Reprocesamiento</translation>
        </message>
        <message>
            <source>Reclassificação</source>
            <translation>Reclasificación</translation>
        </message>
        <message>
            <source>Permite manipular Data Impressão na Saída da Produção</source>
            <translation>Permite modificar Fecha de Impresión en la Salida de Producción</translation>
        </message>
        <message>
            <source>Ativar o controle de quantidade de etiquetas internas</source>
            <translation>Activar el control de cantidad de etiquetas internas</translation>
        </message>
        <message>
            <source>Permite informar dias de validade nos itens a produzir na Ordem de Produção</source>
            <translation>Permite informar días de validez en los ítems a producir en la Orden de Producción</translation>
        </message>
        <message>
            <source>Informar Lote Abate no Lançamento de Condenações</source>
            <translation>Informar Lote de Faena en el Registro de Decomisos</translation>
        </message>
        <message>
            <source>Obrigatório Recebimento da Produção - Checagem de caixas produzidas</source>
            <translation>Recepción de la Producción Obligatoria - Verificación de cajas producidas</translation>
        </message>
        <message>
            <source>Utiliza Mix Corte</source>
            <translation>Utiliza Mix de Corte</translation>
        </message>
        <message>
            <source>Permite Alterar "Modificar Tara" nos Itens a Produduzir</source>
            <translation>Permite Alterar "Modificar Tara" en los Ítems a Producir</translation>
        </message>
        <message>
            <source>Forma Entrada Padrão</source>
            <translation>Forma de Entrada Estándar</translation>
        </message>
        <message>
            <source>Balança</source>
            <translation>Balanza</translation>
        </message>
        <message>
            <source>Leitor</source>
            <translation>Lector</translation>
        </message>
        <message>
            <source>Leitor e Balança</source>
            <translation>Lector y Balanza</translation>
        </message>
        <message>
            <source>Ativar processo de Entrada de Matéria-Prima (Pesagem/Leitor)</source>
            <translation>Activar proceso de Entrada de Materia Prima (Pesaje/Lector)</translation>
        </message>
        <message>
            <source>Insumos</source>
            <translation>Insumos</translation>
        </message>
        <message>
            <source>Gerar Requisição Automática no Fechamento da OP</source>
            <translation>Generar Requisición Automática al Cerrar la OP</translation>
        </message>
        <message>
            <source>Ativar controle de Consumo de Insumos</source>
            <translation>Activar control de Consumo de Insumos</translation>
        </message>
        <message>
            <source>Almoxarifado</source>
            <translation>Depósito</translation>
        </message>
        <message>
            <source>Tipo Movimentação</source>
            <translation>Tipo Movimiento</translation>
        </message>
        <message>
            <source>Conta Contabil</source>
            <translation>Cuenta Contable</translation>
        </message>
        <message>
            <source>Caso a Conta Contábil não seja informada aqui o sistema utilizará as definições de contabilização dentro do grupo do material</source>
            <translation>Si la Cuenta Contable no se informa aquí el sistema utilizará las definiciones contables del grupo del material</translation>
        </message>
        <message>
            <source>Retorno de Matéria-Prima</source>
            <translation>Retorno de Materia Prima</translation>
        </message>
        <message>
            <source>Utiliza Retorno de Matéria-Prima ao Estoque</source>
            <translation>Utiliza Retorno de Materia Prima al Stock</translation>
        </message>
        <message>
            <source>Tipo de Movimento Entrada</source>
            <translation>Tipo de Movimiento de Entrada</translation>
        </message>
        <message>
            <source>Utiliza Unidade de Medida do Insumo Consumido</source>
            <translation>Utiliza Unidad de Medida del Insumo Consumido</translation>
        </message>
        <message>
            <source>Gerar Matéria-Prima, conforme Ficha Técnica dos Produtos a Produzir</source>
            <translation>Generar Materia Prima, según Ficha Técnica de los Productos a Producir</translation>
        </message>
        <message>
            <source>Lote</source>
            <translation>Lote</translation>
        </message>
        <message>
            <source>Procedência</source>
            <translation>Procedencia</translation>
        </message>
        <message>
            <source>Exibir quantidade Programada na Entrada de Produção</source>
            <translation>Mostrar cantidad Programada en la Entrada de Producción</translation>
        </message>
        <message>
            <source>Permitir Substituir Matéria Prima na Entrada de Produção</source>
            <translation>Permitir Sustituir Materia Prima en la Entrada de Producción</translation>
        </message>
        <message>
            <source>Bloqueia Matéria-Prima vencida na Entrada de Produção</source>
            <translation>Bloquea Materia Prima vencida en la Entrada de Producción</translation>
        </message>
        <message>
            <source>Ativar validação Procedência da Matéria-Prima</source>
            <translation>Activar validación de Procedencia de la Materia Prima</translation>
        </message>
        <message>
            <source>Obrigatório Informar Ordem de Recebimento na OP (Matéria-Prima)</source>
            <translation>Obligatorio Informar Orden de Recepción en la OP (Materia Prima)</translation>
        </message>
        <message>
            <source>Local Recebimento de Animais</source>
            <translation>Local de Recepción de Animales</translation>
        </message>
        <message>
            <source>Limite dias Data Abate</source>
            <translation>Límite días Fecha de Faena</translation>
        </message>
        <message>
            <source>Produção Conjunta (Consumo de Matéria-Prima e Outros Insumos por Ordem de Produção)</source>
            <translation>Producción Conjunta (Consumo de Materia Prima y Otros Insumos por Orden de Producción)</translation>
        </message>
        <message>
            <source>Data Início</source>
            <translation>Fecha Inicio</translation>
        </message>
        <message>
            <source>Ativar</source>
            <translation>Activar</translation>
        </message>
        <message>
            <source>Permite usuário controlar a ativação na OP</source>
            <translation>Permite al usuario controlar la activación en la OP</translation>
        </message>
        <message>
            <source>Comportamento Padrão</source>
            <translation>Comportamiento Estándar</translation>
        </message>
        <message>
            <source>Ativo</source>
            <translation>Activo</translation>
        </message>
        <message>
            <source>Inativo</source>
            <translation>Inactivo</translation>
        </message>
        <message>
            <source>Informar Lote Abate na Pesagem de Produção de Acordo com Exigências do Mercado Destino</source>
            <translation>Informar Lote de Faena en el Pesaje de Producción según Exigencias del Mercado de Destino</translation>
        </message>
        <message>
            <source>Usuário</source>
            <translation>Usuario</translation>
        </message>
        <message>
            <source>Tipo</source>
            <translation>Tipo</translation>
        </message>
        <message>
            <source>%1º</source>
            <translation>%1º</translation>
        </message>
        <message>
            <source>Inclui Usuário</source>
            <translation>Incluye Usuario</translation>
        </message>
        <message>
            <source>Exclui Usuário</source>
            <translation>Excluye Usuario</translation>
        </message>
        <message>
            <source>Deseja excluir o Registro?</source>
            <translation>¿Desea excluir el Registro?</translation>
        </message>
        <message>
            <source>Confirmação</source>
            <translation>Confirmación</translation>
        </message>
        <message>
            <source>Mão de Obra (M.O)</source>
            <translation>Mano de Obra (M.O)</translation>
        </message>
        <message>
            <source>Conta Débito</source>
            <translation>Cuenta Débito</translation>
        </message>
        <message>
            <source>Conta Crédito</source>
            <translation>Cuenta Crédito</translation>
        </message>
        <message>
            <source>Histórico</source>
            <translation>Histórico</translation>
        </message>
        <message>
            <source>Custos Indiretos (C.I.F)</source>
            <translation>Costos Indirectos (C.I.F)</translation>
        </message>
        <message>
            <source>(Conta Débito parametrizada no Grupo de Família)</source>
            <translation>(Cuenta Débito parametrizada en el Grupo de Familia)</translation>
        </message>
        <message>
            <source>Permite Fechamento Parcial de Ordens de Produção (Produtos em Elaboração)</source>
            <translation>Permite Cierre Parcial de Órdenes de Producción (Productos en Elaboración)</translation>
        </message>
        <message>
            <source>Produto Acabado</source>
            <translation>Producto Terminado</translation>
        </message>
        <message>
            <source>Produção em Elaboração</source>
            <translation>Producción en Elaboración</translation>
        </message>
        <message>
            <source>Utiliza Esteira Automatizada</source>
            <translation>Utiliza Cinta Automatizada</translation>
        </message>
        <message>
            <source>Esteira</source>
            <translation>Cinta</translation>
        </message>
        <message>
            <source>Host Server Automação</source>
            <translation>Host Servidor Automatización</translation>
        </message>
        <message>
            <source>Porta Automação</source>
            <translation>Puerto Automatización</translation>
        </message>
        <message>
            <source>Timeout Pesagem</source>
            <translation>Timeout Pesaje</translation>
        </message>
        <message>
            <source>Milisegundos</source>
            <translation>Milisegundos</translation>
        </message>
        <message>
            <source>Modelo Pré-Etiqueta Produto</source>
            <translation>Modelo Pre-Etiqueta Producto</translation>
        </message>
        <message>
            <source>Modelo Pré-Etiqueta Quantidade</source>
            <translation>Modelo Pre-Etiqueta Cantidad</translation>
        </message>
        <message>
            <source>Modelo Etiqueta de Erro</source>
            <translation>Modelo Etiqueta de Error</translation>
        </message>
        <message>
            <source>Código Linha</source>
            <translation>Código Línea</translation>
        </message>
        <message>
            <source>Imprimir Etiqueta de Erro</source>
            <translation>Imprimir Etiqueta de Error</translation>
        </message>
        <message>
            <source>Automatizar Leitura de Pré-Etiqueta na Saída de Produção</source>
            <translation>Automatizar Lectura de Pre-Etiqueta en la Salida de Producción</translation>
        </message>
        <message>
            <source>Utilizar Quantidade de Peças na Pré-Etiquetade Produto</source>
            <translation>Utilizar Cantidad de Piezas en la Pre-Etiqueta de Producto</translation>
        </message>
        <message>
            <source>Utilizar Etiqueta de Quantidade de Peças</source>
            <translation>Utilizar Etiqueta de Cantidad de Piezas</translation>
        </message>
        <message>
            <source>Utilizar ID Alfanumérico na Pré-Etiqueta</source>
            <translation>Utilizar ID Alfanumérico en la Pre-Etiqueta</translation>
        </message>
        <message>
            <source>Utiliza API de Integração Marovent</source>
            <translation>Utiliza API de Integración Marovent</translation>
        </message>
        <message>
            <source>API</source>
            <translation>API</translation>
        </message>
        <message>
            <source>Modo Operação</source>
            <translation>Modo Operación</translation>
        </message>
        <message>
            <source>Online</source>
            <translation>En línea</translation>
        </message>
        <message>
            <source>Offline</source>
            <translation>Fuera de línea</translation>
        </message>
        <message>
            <source>Gerenciar Integração</source>
            <translation>Gestionar Integración</translation>
        </message>
        <message>
            <source>Timeout Ping</source>
            <translation>Timeout Ping</translation>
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
            <translation>Atención</translation>
        </message>
        <message>
            <source>Endereço Almoxarifado não cadastrado ou não pertence ao Almoxarifado informado</source>
            <translation>Ubicación de Depósito no registrada o no pertenece al Depósito informado</translation>
        </message>
        <message>
            <source>É Necessário informar o Código Fábrica!</source>
            <translation>¡Es Necesario informar el Código Fábrica!</translation>
        </message>
        <message>
            <source>É Necessário informar os Dias de duração da Produção!</source>
            <translation>¡Es Necesario informar los Días de duración de la Producción!</translation>
        </message>
        <message>
            <source>É Necessário informar o Limite Dias Futuro para Data Etiqueta!</source>
            <translation>¡Es Necesario informar el Límite de Días Futuros para Fecha Etiqueta!</translation>
        </message>
        <message>
            <source>É Necessário informar o Limite Dias Reabertura Produção!</source>
            <translation>¡Es Necesario informar el Límite de Días de Reapertura de Producción!</translation>
        </message>
        <message>
            <source>Atenção! Não é possível desmarcar opção para informar a quantidade de peças na pesagem da produção quando Controle de Lote Abate na OP estiver ativado!</source>
            <translation>¡Atención! No es posible desmarcar la opción de informar la cantidad de piezas en el pesaje de producción cuando el Control de Lote de Faena en la OP está activado!</translation>
        </message>
        <message>
            <source>É necessário Informar o Tipo de Movimentação de Entrada do Estoque, (Retorno de Materiais)! </source>
            <translation>¡Es necesario Informar el Tipo de Movimiento de Entrada al Stock, (Retorno de Materiales)! </translation>
        </message>
        <message>
            <source>Atenção! Caso Marcado o campo "Permite Localizar O.P na Saída da Produção com Código de Barras", é Obrigatório informar o Layout de Etiqueta!</source>
            <translation>¡Atención! Si se marca el campo "Permite Localizar O.P en la Salida de Producción con Código de Barras", es Obligatorio informar el Diseño de Etiqueta!</translation>
        </message>
        <message>
            <source>O parâmetro Gerar Matéria-Prima, conforme Ficha Técnica dos Produtos a Produzir está marcado, portanto é obrigatório informar o Número do Lote. Por favor verifique.</source>
            <translation>El parámetro Generar Materia Prima, según Ficha Técnica de los Productos a Producir está marcado, por lo tanto es obligatorio informar el Número de Lote. Por favor verifique.</translation>
        </message>
        <message>
            <source>ATENÇÃO! Lote não localizado. Por favor verfique.</source>
            <translation>¡ATENCIÓN! Lote no encontrado. Por favor verifique.</translation>
        </message>
        <message>
            <source>O parâmetro Gerar Matéria-Prima, conforme Ficha Técnica dos Produtos a Produzir está marcado, portanto é obrigatório informar a Procedência. Por favor verifique.</source>
            <translation>El parámetro Generar Materia Prima, según Ficha Técnica de los Productos a Producir está marcado, por lo tanto es obligatorio informar la Procedencia. Por favor verifique.</translation>
        </message>
        <message>
            <source>ATENÇÃO! Procedencia não localizada. Por favor verfique.</source>
            <translation>¡ATENCIÓN! Procedencia no encontrada. Por favor verifique.</translation>
        </message>
        <message>
            <source>ATENÇÃO! Informe a Data Início da Produção Conjunta.</source>
            <translation>¡ATENCIÓN! Informe la Fecha de Inicio de la Producción Conjunta.</translation>
        </message>
        <message>
            <source>ATENÇÃO! Esta Linha de Produção já possui O.P com produção conjunta.</source>
            <translation>¡ATENCIÓN! Esta Línea de Producción ya posee O.P con producción conjunta.</translation>
        </message>
    </context>
    <context>
        <name>ReferenciasLinhaProducao</name>
        <message>
            <source>Objeto de Custo inválido ou não cadastrado.</source>
            <translation>Objeto de Costo inválido o no registrado.</translation>
        </message>
        <message>
            <source>Atenção</source>
            <translation>Atención</translation>
        </message>
        <message>
            <source>Almoxarifado não cadastrado ou inativo no Sistema!</source>
            <translation>¡Depósito no registrado o inactivo en el Sistema!</translation>
        </message>
        <message>
            <source>Informação</source>
            <translation>Información</translation>
        </message>
        <message>
            <source>Informe o Almoxarifado Produção!</source>
            <translation>¡Informe el Depósito de Producción!</translation>
        </message>
        <message>
            <source>Endereço almoxarifado não cadastrado ou não pertence ao Almoxarifado Produção informado!</source>
            <translation>¡Ubicación de depósito no registrada o no pertenece al Depósito de Producción informado!</translation>
        </message>
        <message>
            <source>Almoxarifado inválido ou não cadastrado para essa empresa.</source>
            <translation>Depósito inválido o no registrado para esta empresa.</translation>
        </message>
        <message>
            <source>Tipo Movimentação inválida ou não cadastrada.</source>
            <translation>Tipo de Movimiento inválido o no registrado.</translation>
        </message>
        <message>
            <source>Tipo de Movimentação não Cadastrado no Sistema ou não Informada como Entrada!</source>
            <translation>¡Tipo de Movimiento no Registrado en el Sistema o no Informado como Entrada!</translation>
        </message>
        <message>
            <source>Etiqueta não Cadastrada no Sistema!</source>
            <translation>¡Etiqueta no Registrada en el Sistema!</translation>
        </message>
        <message>
            <source>ATENÇÃO! Lote não localizado. Por favor verfique.</source>
            <translation>¡ATENCIÓN! Lote no encontrado. Por favor verifique.</translation>
        </message>
        <message>
            <source>ATENÇÃO! Procedência não localizada. Por favor verifique.</source>
            <translation>¡ATENCIÓN! Procedencia no encontrada. Por favor verifique.</translation>
        </message>
    </context>
    <context>
        <name>ContasLinhaProducao</name>
        <message>
            <source>Conta Contabil não é de ultimo nível ou não cadastrada.</source>
            <translation>Cuenta Contable no es de último nivel o no registrada.</translation>
        </message>
        <message>
            <source>Conta Contabil não está ativa ou não está cadastrada.</source>
            <translation>Cuenta Contable no está activa o no está registrada.</translation>
        </message>
        <message>
            <source>Atenção</source>
            <translation>Atención</translation>
        </message>
        <message>
            <source>Histórico não está cadastrado.</source>
            <translation>Histórico no está registrado.</translation>
        </message>
    </context>
    <context>
        <name>AbaIndicadores</name>
        <message>
            <source>Indicador</source>
            <translation>Indicador</translation>
        </message>
        <message>
            <source>Tipo</source>
            <translation>Tipo</translation>
        </message>
        <message>
            <source>Inclui Indicadores</source>
            <translation>Incluye indicadores</translation>
        </message>
        <message>
            <source>Exclui Indicador</source>
            <translation>Excluye indicador</translation>
        </message>
        <message>
            <source>Altera Indicadores</source>
            <translation>Modifica indicadores</translation>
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
            <translation>&amp;Excluye</translation>
        </message>
        <message>
            <source>Atenção! É obrigatório informar um Indicador!</source>
            <translation>¡Atención! ¡Es obligatorio informar un indicador!</translation>
        </message>
    </context>
    <context>
        <name>AbaIndicadoresRegras</name>
        <message>
            <source>É Necessário informar a Cor</source>
            <translation>Es necesario informar el color</translation>
        </message>
        <message>
            <source>Final</source>
            <translation>final</translation>
        </message>
        <message>
            <source>Inicial</source>
            <translation>inicial</translation>
        </message>
        <message>
            <source>Atenção! A Faixa </source>
            <translation>¡Atención! El rango </translation>
        </message>
        <message>
            <source> informada já está dentro de outro intervalo de faixa cadastrado. Por favor verifique.</source>
            <translation> informado ya está dentro de otro intervalo de rango registrado. Por favor verifique.</translation>
        </message>
    </context>
    <context>
        <name>AbaProcessos</name>
        <message>
            <source>Cód.</source>
            <translation>Cód.</translation>
        </message>
        <message>
            <source>Estação Trabalho</source>
            <translation>Estación de trabajo</translation>
        </message>
        <message>
            <source>Nome Computador</source>
            <translation>Nombre del equipo</translation>
        </message>
        <message>
            <source>Sequência</source>
            <translation>Secuencia</translation>
        </message>
        <message>
            <source>Processo</source>
            <translation>Proceso</translation>
        </message>
        <message>
            <source>Almoxarifado</source>
            <translation>Almacén</translation>
        </message>
        <message>
            <source>Pesagem Entrada</source>
            <translation>Pesaje de entrada</translation>
        </message>
        <message>
            <source>Pesagem Saída</source>
            <translation>Pesaje de salida</translation>
        </message>
        <message>
            <source>Agrupar</source>
            <translation>Agrupar</translation>
        </message>
        <message>
            <source>Imprimir Etiqueta</source>
            <translation>Imprimir etiqueta</translation>
        </message>
        <message>
            <source>Análise Resultado</source>
            <translation>Análisis de resultado</translation>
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
            <translation>&amp;Excluye</translation>
        </message>
        <message>
            <source>Estações de Trabalho Utilizadas no Processo</source>
            <translation>Estaciones de trabajo utilizadas en el proceso</translation>
        </message>
        <message>
            <source>Entrada</source>
            <translation>Entrada</translation>
        </message>
        <message>
            <source>Saída</source>
            <translation>Salida</translation>
        </message>
    </context>
    <context>
        <name>AbaProcessosRegras</name>
        <message>
            <source>Atenção! É obrigatório informar uma sequência!</source>
            <translation>¡Atención! ¡Es obligatorio informar una secuencia!</translation>
        </message>
        <message>
            <source>Atenção! É obrigatório informar um Processo!</source>
            <translation>¡Atención! ¡Es obligatorio informar un proceso!</translation>
        </message>
        <message>
            <source>Atenção! O campo Agrupar deve ser preenchido!</source>
            <translation>¡Atención! ¡El campo Agrupar debe completarse!</translation>
        </message>
        <message>
            <source>Atenção! Este processo já está cadastrado para esta linha de produção!</source>
            <translation>¡Atención! ¡Este proceso ya está registrado para esta línea de producción!</translation>
        </message>
        <message>
            <source>Atenção! Para existir uma pesagem de saída marcada como Automática, é necessário ter um processo seguinte agrupado, cuja a Pesagem de Entrada seja Automática.</source>
            <translation>¡Atención! Para que exista un pesaje de salida marcado como Automático, es necesario un proceso siguiente agrupado cuyo pesaje de entrada sea Automático.</translation>
        </message>
    </context>
    <context>
        <name>GradeInsumos</name>
        <message>
            <source>Família</source>
            <translation>Familia</translation>
        </message>
        <message>
            <source>Descrição</source>
            <translation>Descripción</translation>
        </message>
        <message>
            <source>Grupo</source>
            <translation>Grupo</translation>
        </message>
        <message>
            <source>Conta Débito</source>
            <translation>Cuenta débito</translation>
        </message>
        <message>
            <source>&amp;Adiciona</source>
            <translation>&amp;Agrega</translation>
        </message>
        <message>
            <source>&amp;Exclui</source>
            <translation>&amp;Excluye</translation>
        </message>
        <message>
            <source>&amp;Modifica</source>
            <translation>&amp;Modifica</translation>
        </message>
    </context>
    <context>
        <name>GradeInsumosRegras</name>
        <message>
            <source>É obrigatório informar o grupo! Por favor verifique!</source>
            <translation>¡Es obligatorio informar el grupo! ¡Por favor verifique!</translation>
        </message>
        <message>
            <source>É obrigatório informar a família! Por favor verifique!</source>
            <translation>¡Es obligatorio informar la familia! ¡Por favor verifique!</translation>
        </message>
        <message>
            <source>É obrigatório informar a conta contábil de débito! Por favor verifique!</source>
            <translation>¡Es obligatorio informar la cuenta contable de débito! ¡Por favor verifique!</translation>
        </message>
        <message>
            <source>Atenção! O grupo informado não está ativo! Por favor verifique!</source>
            <translation>¡Atención! ¡El grupo informado no está activo! ¡Por favor verifique!</translation>
        </message>
        <message>
            <source>Atenção! Este grupo já está cadastrado para esta linha de produção!</source>
            <translation>¡Atención! ¡Este grupo ya está registrado para esta línea de producción!</translation>
        </message>
    </context>
    <context>
        <name>TF_LinhaProducaoDetalheIndicadores</name>
        <message>
            <source>Detalhes Linha de Produção - Indicadores</source>
            <translation>Detalles línea de producción - Indicadores</translation>
        </message>
        <message>
            <source>Indicador</source>
            <translation>Indicador</translation>
        </message>
        <message>
            <source>Segmento</source>
            <translation>Segmento</translation>
        </message>
        <message>
            <source>Limite Inferior</source>
            <translation>Límite inferior</translation>
        </message>
        <message>
            <source>Faixa Inicial</source>
            <translation>Rango inicial</translation>
        </message>
        <message>
            <source>Faixa Final</source>
            <translation>Rango final</translation>
        </message>
        <message>
            <source>Cor</source>
            <translation>Color</translation>
        </message>
        <message>
            <source>Inclui Item Indicador</source>
            <translation>Incluye ítem de indicador</translation>
        </message>
        <message>
            <source>Exclui Item Indicador</source>
            <translation>Excluye ítem de indicador</translation>
        </message>
        <message>
            <source>Altera Item Indicador</source>
            <translation>Modifica ítem de indicador</translation>
        </message>
    </context>
    <context>
        <name>TF_LinhaProducaoDetalheIndicadoresItens</name>
        <message>
            <source>Detalhes Linha de Produção - Indicadores Itens</source>
            <translation>Detalles línea de producción - Ítems de indicadores</translation>
        </message>
        <message>
            <source>Segmento</source>
            <translation>Segmento</translation>
        </message>
        <message>
            <source>Limite Inferior</source>
            <translation>Límite inferior</translation>
        </message>
        <message>
            <source>Faixa Inicial</source>
            <translation>Rango inicial</translation>
        </message>
        <message>
            <source>Faixa Final</source>
            <translation>Rango final</translation>
        </message>
        <message>
            <source>Cor</source>
            <translation>Color</translation>
        </message>
    </context>
    <context>
        <name>TF_LinhaProducaoDetalheInsumos</name>
        <message>
            <source>Linha Produção Insumos</source>
            <translation>Insumos línea de producción</translation>
        </message>
        <message>
            <source>Família</source>
            <translation>Familia</translation>
        </message>
        <message>
            <source>Grupo</source>
            <translation>Grupo</translation>
        </message>
        <message>
            <source>Conta Débito</source>
            <translation>Cuenta débito</translation>
        </message>
        <message>
            <source>Família não está cadastrada.</source>
            <translation>La familia no está registrada.</translation>
        </message>
        <message>
            <source>Grupo não está cadastrado ou não está ativo.</source>
            <translation>El grupo no está registrado o no está activo.</translation>
        </message>
        <message>
            <source>Conta Contabil não está ativa ou não está cadastrada.</source>
            <translation>La cuenta contable no está activa o no está registrada.</translation>
        </message>
    </context>
    <context>
        <name>TF_LinhaProducaoDetalheProcesso</name>
        <message>
            <source>Linha de Produção Detalhe Processos Produção</source>
            <translation>Línea de producción - procesos de producción</translation>
        </message>
        <message>
            <source>Imprimir Etiqueta</source>
            <translation>Imprimir etiqueta</translation>
        </message>
        <message>
            <source>Custeio - Análise Resultado</source>
            <translation>Costeo - análisis de resultado</translation>
        </message>
        <message>
            <source>Linha</source>
            <translation>Línea</translation>
        </message>
        <message>
            <source>Processo</source>
            <translation>Proceso</translation>
        </message>
        <message>
            <source>Sequência</source>
            <translation>Secuencia</translation>
        </message>
        <message>
            <source>Pesagem Entrada</source>
            <translation>Pesaje de entrada</translation>
        </message>
        <message>
            <source>Pesagem Saída</source>
            <translation>Pesaje de salida</translation>
        </message>
        <message>
            <source>Agrupar</source>
            <translation>Agrupar</translation>
        </message>
        <message>
            <source>Almoxarifado</source>
            <translation>Almacén</translation>
        </message>
        <message>
            <source>Cód.</source>
            <translation>Cód.</translation>
        </message>
        <message>
            <source>Estação Trabalho</source>
            <translation>Estación de trabajo</translation>
        </message>
        <message>
            <source>Nome Computador</source>
            <translation>Nombre del equipo</translation>
        </message>
        <message>
            <source>Produtos Relacionados</source>
            <translation>Productos relacionados</translation>
        </message>
        <message>
            <source>Estação de Trabalho Utilizadas no Processo</source>
            <translation>Estaciones de trabajo utilizadas en el proceso</translation>
        </message>
        <message>
            <source>Entrada</source>
            <translation>Entrada</translation>
        </message>
        <message>
            <source>Saída</source>
            <translation>Salida</translation>
        </message>
        <message>
            <source>Incluir terminais de entrada</source>
            <translation>Incluir terminales de entrada</translation>
        </message>
        <message>
            <source>Excluir terminais de entrada</source>
            <translation>Excluir terminales de entrada</translation>
        </message>
        <message>
            <source>Incluir terminais de saída</source>
            <translation>Incluir terminales de salida</translation>
        </message>
        <message>
            <source>Excluir terminais de saída</source>
            <translation>Excluir terminales de salida</translation>
        </message>
        <message>
            <source>Altera Terminal</source>
            <translation>Modifica terminal</translation>
        </message>
        <message>
            <source>Processo não cadastrado no sistema! Por favor, verifique! </source>
            <translation>¡Proceso no registrado en el sistema! ¡Por favor, verifique! </translation>
        </message>
        <message>
            <source>Almoxarifado não cadastrado no Sistema! Por favor, verifique! </source>
            <translation>¡Almacén no registrado en el sistema! ¡Por favor, verifique! </translation>
        </message>
        <message>
            <source>Deseja excluir o(s) registro(s) selecionado(s)?</source>
            <translation>¿Desea excluir el/los registro(s) seleccionado(s)?</translation>
        </message>
        <message>
            <source>Confirmação</source>
            <translation>Confirmación</translation>
        </message>
    </context>
    <context>
        <name>TF_LinhaProducaoDetalheProcessoTerminal</name>
        <message>
            <source>Detalhes Estação de Trabalho</source>
            <translation>Detalles estación de trabajo</translation>
        </message>
        <message>
            <source>Código</source>
            <translation>Código</translation>
        </message>
        <message>
            <source>Nome Computador</source>
            <translation>Nombre del equipo</translation>
        </message>
        <message>
            <source>Estação Trabalho</source>
            <translation>Estación de trabajo</translation>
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
            <source>Und</source>
            <translation>Und</translation>
        </message>
        <message>
            <source>Incluir Produtos</source>
            <translation>Incluir productos</translation>
        </message>
        <message>
            <source>Excluir Produtos</source>
            <translation>Excluir productos</translation>
        </message>
        <message>
            <source>Estação não cadastrada no Sistema ou já cadastrada para este processo!</source>
            <translation>¡Estación no registrada en el sistema o ya registrada para este proceso!</translation>
        </message>
        <message>
            <source>Deseja excluir o(s) registro(s) selecionado(s)?</source>
            <translation>¿Desea excluir el/los registro(s) seleccionado(s)?</translation>
        </message>
        <message>
            <source>Confirmação</source>
            <translation>Confirmación</translation>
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
        <name>Etiqueta</name>
        <message>
            <source>Etiquetas : 1 de %1</source>
            <translation>Etiquetas : 1 de %1</translation>
        </message>
        <message>
            <source>Etiquetas Impressas: %1 de %2</source>
            <translation>Etiquetas impresas: %1 de %2</translation>
        </message>
        <message>
            <source>Problemas com a impressão da Etiqueta Pallet!</source>
            <translation>¡Problemas con la impresión de la etiqueta de pallet!</translation>
        </message>
        <message>
            <source>Problemas ao acessar o arquivo de impressão "%1"!</source>
            <translation>¡Problemas al acceder al archivo de impresión "%1"!</translation>
        </message>
        <message>
            <source>Problemas ao ler o arquivo de impressão "%1"!</source>
            <translation>¡Problemas al leer el archivo de impresión "%1"!</translation>
        </message>
        <message>
            <source>Problemas ao abrir a porta %1 da impressora !</source>
            <translation>¡Problemas al abrir el puerto %1 de la impresora!</translation>
        </message>
        <message>
            <source>Problemas ao enviar dados para a impressora !</source>
            <translation>¡Problemas al enviar datos a la impresora!</translation>
        </message>
        <message>
            <source>Problemas ao fechar a conexão com a impressora !</source>
            <translation>¡Problemas al cerrar la conexión con la impresora!</translation>
        </message>
        <message>
            <source>Problemas ao abrir conexão com a porta %1 da impressora !</source>
            <translation>¡Problemas al abrir la conexión con el puerto %1 de la impresora!</translation>
        </message>
        <message>
            <source>O campo %1 do Layout Etiqueta (%2) está vazio. Por favor verifique.</source>
            <translation>El campo %1 del layout de etiqueta (%2) está vacío. Por favor verifique.</translation>
        </message>
        <message>
            <source>Layout Etiqueta (%1) não localizado. Por favor verifique.</source>
            <translation>Layout de etiqueta (%1) no encontrado. Por favor verifique.</translation>
        </message>
        <message>
            <source>Código ZPL 203 dpi</source>
            <translation>Código ZPL 203 dpi</translation>
        </message>
        <message>
            <source>Código ZPL 300 dpi</source>
            <translation>Código ZPL 300 dpi</translation>
        </message>
        <message>
            <source>Código ZPL 600 dpi</source>
            <translation>Código ZPL 600 dpi</translation>
        </message>
        <message>
            <source>Comando SQL</source>
            <translation>Comando SQL</translation>
        </message>
        <message>
            <source>Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de Impressão</source>
            <translation>Parámetro (%1) informado en el SQL del layout de etiqueta (%2) no previsto en la rutina de impresión</translation>
        </message>
        <message>
            <source>Verifique a existência do Layout Informado(%1)!</source>
            <translation>¡Verifique la existencia del layout informado (%1)!</translation>
        </message>
        <message>
            <source>Não foi possível criar o arquivo de impressão da caixa %1</source>
            <translation>No fue posible crear el archivo de impresión de la caja %1</translation>
        </message>
        <message>
            <source>O Layout Informado(%1) encontra-se inativo! Por favor, verifique!</source>
            <translation>¡El layout informado (%1) está inactivo! ¡Por favor, verifique!</translation>
        </message>
        <message>
            <source>Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: </source>
            <translation>Etiqueta no impresa, haga el pesaje nuevamente. Layout (%1) ! Parámetros: </translation>
        </message>
        <message>
            <source>Total parametros: %1</source>
            <translation>Total de parámetros: %1</translation>
        </message>
        <message>
            <source>Problemas ao gravar o arquivo de impressão "%1"!</source>
            <translation>¡Problemas al grabar el archivo de impresión "%1"!</translation>
        </message>
        <message>
            <source>Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !&#xd;</source>
            <translation>Error al imprimir la etiqueta. ¡Verifique el layout de impresión!&#xd;</translation>
        </message>
        <message>
            <source>&#xd;&#xd;Código Técnico do Erro =&gt; %1</source>
            <translation>&#xd;&#xd;Código técnico del error =&gt; %1</translation>
        </message>
        <message>
            <source>Impressora Padrão não localizada !&#xd;Caso não exista impressora Padrão Instale uma ou use impressão diretamente para porta da Impressora selecionando por exemplo a porta "LPT1"!</source>
            <translation>¡Impresora predeterminada no encontrada!&#xd;Si no existe una impresora predeterminada, instale una o imprima directamente en el puerto de la impresora seleccionando, por ejemplo, el puerto "LPT1"!</translation>
        </message>
        <message>
            <source>Problemas ao adicionar a impressão na fila de Impressão!</source>
            <translation>¡Problemas al agregar la impresión a la cola de impresión!</translation>
        </message>
        <message>
            <source>Problemas ao transferir dados da impressão para fila de Impressão!</source>
            <translation>¡Problemas al transferir los datos de la impresión a la cola de impresión!</translation>
        </message>
        <message>
            <source>Problemas ao escalonar impressão na fila de Impressão!</source>
            <translation>¡Problemas al programar la impresión en la cola de impresión!</translation>
        </message>
        <message>
            <source>Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3</source>
            <translation>Atención: problemas en el parámetro %1 con valor %2 y tipo de datos %3</translation>
        </message>
    </context>
    <context>
        <name>DeviceWarnings</name>
        <message>
            <source>.:: Advertência ::.</source>
            <translation>.:: Advertencia ::.</translation>
        </message>
        <message>
            <source>Porta de Comunicação parametrizada "%1" não existe ou está indisponível.</source>
            <translation>El puerto de comunicación configurado "%1" no existe o no está disponible.</translation>
        </message>
        <message>
            <source>Não foi possível abrir a porta de comunicação "%1:%2&#xd;%3</source>
            <translation>No fue posible abrir el puerto de comunicación "%1:%2&#xd;%3</translation>
        </message>
        <message>
            <source>Dispositivo desconhecido.&#xd;Entre em contato com o suporte técnico!</source>
            <translation>Dispositivo desconocido.&#xd;¡Póngase en contacto con el soporte técnico!</translation>
        </message>
        <message>
            <source>Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!</source>
            <translation>¡Atención! ¡Balanza no encontrada! ¡Verifique que la balanza esté encendida y conectada a la estación de trabajo!</translation>
        </message>
    </context>
    <context>
        <name>ClienteHttp</name>
        <message>
            <source>Resposta grande demais (mais de %1 KB)</source>
            <translation>Respuesta demasiado grande (más de %1 KB)</translation>
        </message>
        <message>
            <source>Tempo de leitura esgotado (%1 ms)</source>
            <translation>Tiempo de lectura agotado (%1 ms)</translation>
        </message>
    </context>
    <context>
        <name>ApplicationErrorHandler</name>
        <message>
            <source>Erro inesperado.</source>
            <translation>Error inesperado.</translation>
        </message>
    </context>
    <context>
        <name>tMaroventApi</name>
        <message>
            <source>Chave "%1" do log de integração não é um número.</source>
            <translation>La clave "%1" del log de integración no es un número.</translation>
        </message>
        <message>
            <source>Chave "%1" do log de integração não é uma data.</source>
            <translation>La clave "%1" del log de integración no es una fecha.</translation>
        </message>
        <message>
            <source>Porta de comunicação não detectada na url MaroventAPI" Por favor verifique</source>
            <translation>Puerto de comunicación no detectado en la url MaroventAPI" Por favor verifique</translation>
        </message>
        <message>
            <source>Recurso %1 não parametrizado na MaroventAPI! Por forvor verifique</source>
            <translation>¡Recurso %1 no configurado en la MaroventAPI! Por favor verifique</translation>
        </message>
        <message>
            <source>Ordem de Compra Integração não Informada!</source>
            <translation>¡Orden de compra de integración no informada!</translation>
        </message>
        <message>
            <source>Erro na requisição</source>
            <translation>Error en la solicitud</translation>
        </message>
    </context>
    <context>
        <name>ContingenciaMaroventAPI</name>
        <message>
            <source>Não foi possível ativar o modo Online, existe 1 log pendente</source>
            <translation>No fue posible activar el modo Online, existe 1 log pendiente</translation>
        </message>
        <message>
            <source>Não foi possível ativar o modo Online, existem %1 logs pendentes</source>
            <translation>No fue posible activar el modo Online, existen %1 logs pendientes</translation>
        </message>
    </context>
    <context>
        <name>TF_MensagemPadrao</name>
        <message>
            <source>Mensagem</source>
            <translation>Mensaje</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>&amp;Sim</source>
            <translation>&amp;Sí</translation>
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
            <translation>Caja %1 grabada (pre-etiqueta %2), pero la etiqueta no fue impresa y el registro de etiqueta no impresa no pudo grabarse: %3. Reimprima la etiqueta de esta caja.</translation>
        </message>
    </context>
    <context>
        <name>PainelTurno</name>
        <message>
            <source>Todos</source>
            <translation>Todos</translation>
        </message>
        <message>
            <source>Sobrepeso (peso padrão)</source>
            <translation>Sobrepeso (peso estándar)</translation>
        </message>
        <message>
            <source>Peso dado:</source>
            <translation>Peso regalado:</translation>
        </message>
        <message>
            <source>Por caixa:</source>
            <translation>Por caja:</translation>
        </message>
        <message>
            <source>Sobre o peso gravado:</source>
            <translation>Sobre el peso registrado:</translation>
        </message>
        <message>
            <source>Lote atual</source>
            <translation>Lote actual</translation>
        </message>
        <message>
            <source>Peso:</source>
            <translation>Peso:</translation>
        </message>
        <message>
            <source>Amostras:</source>
            <translation>Muestras:</translation>
        </message>
        <message>
            <source>Fora dos limites: %1 (abaixo %2, acima %3)</source>
            <translation>Fuera de los límites: %1 (debajo %2, encima %3)</translation>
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
            <translation>Ningún lote en el turno</translation>
        </message>
        <message>
            <source>Lote %1 - produto %2</source>
            <translation>Lote %1 - producto %2</translation>
        </message>
        <message>
            <source>%1 de %2 kg</source>
            <translation>%1 de %2 kg</translation>
        </message>
        <message>
            <source>%1 de %2</source>
            <translation>%1 de %2</translation>
        </message>
    </context>
    <context>
        <name>GraficoCaixasIntervalo</name>
        <message>
            <source>Caixas por 10 minutos</source>
            <translation>Cajas por 10 minutos</translation>
        </message>
        <message>
            <source>Gravadas</source>
            <translation>Registradas</translation>
        </message>
        <message>
            <source>Recusadas</source>
            <translation>Rechazadas</translation>
        </message>
    </context>
    <context>
        <name>GraficoRecusas</name>
        <message>
            <source>Recusas por código</source>
            <translation>Rechazos por código</translation>
        </message>
        <message>
            <source>Recusas</source>
            <translation>Rechazos</translation>
        </message>
    </context>
    <context>
        <name>GraficoPesos</name>
        <message>
            <source>Peso líquido: %1 a %2 kg</source>
            <translation>Peso neto: %1 a %2 kg</translation>
        </message>
        <message>
            <source>Pesos do item</source>
            <translation>Pesos del ítem</translation>
        </message>
        <message>
            <source>Pesos do item: %1</source>
            <translation>Pesos del ítem: %1</translation>
        </message>
        <message>
            <source>Caixas</source>
            <translation>Cajas</translation>
        </message>
        <message>
            <source>Mínimo</source>
            <translation>Mínimo</translation>
        </message>
        <message>
            <source>Máximo</source>
            <translation>Máximo</translation>
        </message>
        <message>
            <source>Peso padrão</source>
            <translation>Peso estándar</translation>
        </message>
    </context>
    <context>
        <name>TF_MotivoSegundaVia</name>
        <message>
            <source>Reimprimir etiqueta</source>
            <translation>Reimprimir etiqueta</translation>
        </message>
        <message>
            <source>Motivo da segunda via da caixa %1:</source>
            <translation>Motivo de la segunda vía de la caja %1:</translation>
        </message>
    </context>
    <context>
        <name>ReimpressaoEtiqueta</name>
        <message>
            <source>A caixa %1 pode ser reimpressa.</source>
            <translation>La caja %1 puede ser reimpresa.</translation>
        </message>
        <message>
            <source>Etiqueta da caixa %1 reimpressa.</source>
            <translation>Etiqueta de la caja %1 reimpresa.</translation>
        </message>
        <message>
            <source>Caixa %1 não encontrada.</source>
            <translation>Caja %1 no encontrada.</translation>
        </message>
        <message>
            <source>Registro recusado: não há etiqueta de caixa para reimprimir.</source>
            <translation>Registro rechazado: no hay etiqueta de caja para reimprimir.</translation>
        </message>
        <message>
            <source>A caixa foi gravada sem número: a etiqueta não pode ser reimpressa.</source>
            <translation>La caja fue grabada sin número: la etiqueta no puede ser reimpresa.</translation>
        </message>
        <message>
            <source>A caixa %1 foi estornada ou cancelada: a etiqueta não pode ser reimpressa.</source>
            <translation>La caja %1 fue revertida o cancelada: la etiqueta no puede ser reimpresa.</translation>
        </message>
        <message>
            <source>Usuário sem permissão para reimprimir etiquetas.</source>
            <translation>Usuario sin permiso para reimprimir etiquetas.</translation>
        </message>
        <message>
            <source>Motivo de segunda via não encontrado.</source>
            <translation>Motivo de segunda vía no encontrado.</translation>
        </message>
        <message>
            <source>A etiqueta da caixa %1 não foi reimpressa.</source>
            <translation>La etiqueta de la caja %1 no fue reimpresa.</translation>
        </message>
    </context>
    <context>
        <name>EnvioEtiqueta</name>
        <message>
            <source>pré-etiqueta %1</source>
            <translation>pre-etiqueta %1</translation>
        </message>
        <message>
            <source>Caixas gravadas sem etiqueta impressa (%1): %2</source>
            <translation>Cajas grabadas sin etiqueta impresa (%1): %2</translation>
        </message>
    </context>
    <context>
        <name>RelatorioTurno</name>
        <message>
            <source>A linha de produção %1 não existe.</source>
            <translation>La línea de producción %1 no existe.</translation>
        </message>
        <message>
            <source>Não foi possível gravar o relatório em %1: %2</source>
            <translation>No fue posible grabar el informe en %1: %2</translation>
        </message>
        <message>
            <source>Relatório de Fim de Turno</source>
            <translation>Informe de Fin de Turno</translation>
        </message>
        <message>
            <source>Todas as linhas</source>
            <translation>Todas las líneas</translation>
        </message>
        <message>
            <source>Linha:</source>
            <translation>Línea:</translation>
        </message>
        <message>
            <source>Data de produção:</source>
            <translation>Fecha de producción:</translation>
        </message>
        <message>
            <source>Resumo</source>
            <translation>Resumen</translation>
        </message>
        <message>
            <source>Caixas gravadas</source>
            <translation>Cajas grabadas</translation>
        </message>
        <message>
            <source>Kg gravados</source>
            <translation>Kg grabados</translation>
        </message>
        <message>
            <source>Caixas recusadas</source>
            <translation>Cajas rechazadas</translation>
        </message>
        <message>
            <source>Caixas sem etiqueta impressa</source>
            <translation>Cajas sin etiqueta impresa</translation>
        </message>
        <message>
            <source>Primeira caixa</source>
            <translation>Primera caja</translation>
        </message>
        <message>
            <source>Última caixa</source>
            <translation>Última caja</translation>
        </message>
        <message>
            <source>Recusas por código</source>
            <translation>Rechazos por código</translation>
        </message>
        <message>
            <source>Nenhuma recusa.</source>
            <translation>Ningún rechazo.</translation>
        </message>
        <message>
            <source>Erro</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>Caixas</source>
            <translation>Cajas</translation>
        </message>
        <message>
            <source>Sobrepeso (peso padrão)</source>
            <translation>Sobrepeso (peso estándar)</translation>
        </message>
        <message>
            <source>Caixas de peso padrão</source>
            <translation>Cajas de peso estándar</translation>
        </message>
        <message>
            <source>Kg lidos na balança</source>
            <translation>Kg leídos en la balanza</translation>
        </message>
        <message>
            <source>Kg gravados (peso padrão)</source>
            <translation>Kg grabados (peso estándar)</translation>
        </message>
        <message>
            <source>Kg dados</source>
            <translation>Kg regalados</translation>
        </message>
        <message>
            <source>Kg dados por caixa</source>
            <translation>Kg regalados por caja</translation>
        </message>
        <message>
            <source>Percentual do peso gravado</source>
            <translation>Porcentaje del peso grabado</translation>
        </message>
        <message>
            <source>Lotes</source>
            <translation>Lotes</translation>
        </message>
        <message>
            <source>Nenhum lote.</source>
            <translation>Ningún lote.</translation>
        </message>
        <message>
            <source>Lote (sequência)</source>
            <translation>Lote (secuencia)</translation>
        </message>
        <message>
            <source>Produto</source>
            <translation>Producto</translation>
        </message>
        <message>
            <source>Kg produzidos</source>
            <translation>Kg producidos</translation>
        </message>
        <message>
            <source>Kg limite</source>
            <translation>Kg límite</translation>
        </message>
        <message>
            <source>Amostras</source>
            <translation>Muestras</translation>
        </message>
        <message>
            <source>Hora a hora</source>
            <translation>Hora a hora</translation>
        </message>
        <message>
            <source>Nenhuma caixa.</source>
            <translation>Ninguna caja.</translation>
        </message>
        <message>
            <source>Hora</source>
            <translation>Hora</translation>
        </message>
        <message>
            <source>Gravadas</source>
            <translation>Grabadas</translation>
        </message>
        <message>
            <source>Recusadas</source>
            <translation>Rechazadas</translation>
        </message>
    </context>
    <context>
        <name>ServicoQuadro</name>
        <message>
            <source>Falha ao ler as figuras do quadro: %1</source>
            <translation>Fallo al leer las cifras del tablero: %1</translation>
        </message>
        <message>
            <source>Arquivo de token ilegível ou vazio: %1</source>
            <translation>Archivo de token ilegible o vacío: %1</translation>
        </message>
        <message>
            <source>Não foi possível abrir o banco de dados somente para leitura: %1</source>
            <translation>No fue posible abrir la base de datos solo para lectura: %1</translation>
        </message>
        <message>
            <source>Não foi possível escutar em %1:%2</source>
            <translation>No fue posible escuchar en %1:%2</translation>
        </message>
        <message>
            <source>Quadro da planta em %1://%2:%3/</source>
            <translation>Tablero de la planta en %1://%2:%3/</translation>
        </message>
        <message>
            <source>Não foi possível criar o arquivo de token %1: %2</source>
            <translation>No se pudo crear el archivo de token %1: %2</translation>
        </message>
        <message>
            <source>Token novo em %1 (%2 bits).</source>
            <translation>Token nuevo en %1 (%2 bits).</translation>
        </message>
        <message>
            <source>Token fraco demais em %1: cerca de %2 bits, são precisos pelo menos %3 (32 caracteres aleatórios de letras e dígitos). Crie um com torva-board --new-token ARQUIVO.</source>
            <translation>Token demasiado débil en %1: unos %2 bits, se necesitan al menos %3 (32 letras y dígitos aleatorios). Cree uno con torva-board --new-token ARCHIVO.</translation>
        </message>
        <message>
            <source>Este sistema não tem suporte a TLS.</source>
            <translation>Este sistema no tiene soporte de TLS.</translation>
        </message>
        <message>
            <source>Certificado ilegível: %1</source>
            <translation>Certificado ilegible: %1</translation>
        </message>
        <message>
            <source>Chave privada ilegível (PEM sem senha): %1</source>
            <translation>Clave privada ilegible (PEM sin contraseña): %1</translation>
        </message>
    </context>
</TS>
