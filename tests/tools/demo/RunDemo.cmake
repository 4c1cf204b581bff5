# Makes a demo plant with HOST (a SQLite file in WORKDIR, or a fresh PostgreSQL database on
# the cluster of TORVA_TEST_PG when BACKEND is postgres), runs DEMO on it and checks what it
# reports.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})

if(BACKEND STREQUAL "postgres")
  set(cluster "$ENV{TORVA_TEST_PG}")
  if(cluster STREQUAL "")
    if("$ENV{CI}" STREQUAL "true")
      message(FATAL_ERROR "PostgreSQL backend requested but TORVA_TEST_PG is not set")
    endif()
    message("demo skipped: TORVA_TEST_PG is not set")
    return()
  endif()
  string(RANDOM LENGTH 8 ALPHABET abcdefghijklmnopqrstuvwxyz suffix)
  set(dbname "torva_demo_${suffix}")
  execute_process(COMMAND psql "${cluster}" -qc "CREATE DATABASE ${dbname}"
                  RESULT_VARIABLE psql_rc ERROR_VARIABLE psql_err)
  if(NOT psql_rc EQUAL 0)
    message(FATAL_ERROR "cannot create the demo database: ${psql_err}")
  endif()
  string(REGEX REPLACE "/[^/]*$" "/${dbname}" target "${cluster}")
  set(host_db "${target}")
  set(demo_db "${target}")
else()
  set(host_db "sqlite:${WORKDIR}/plant.db")
  set(demo_db "${WORKDIR}/plant.db")
endif()

execute_process(
  COMMAND ${HOST} --db ${host_db} --init-db --demo --quit-after-init
  WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE host_rc OUTPUT_VARIABLE host_out ERROR_VARIABLE host_err)
if(NOT host_rc EQUAL 0)
  message(FATAL_ERROR
    "torva-host could not make the demo plant (${host_rc}):\n${host_out}\n${host_err}")
endif()

execute_process(
  COMMAND ${DEMO} --db ${demo_db} --boxes 21 --weighing-ms 1200 --out ${WORKDIR}/labels
  WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE demo_rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(dbname)
  execute_process(COMMAND psql "${cluster}" -qc "DROP DATABASE IF EXISTS ${dbname} WITH (FORCE)")
endif()
if(NOT demo_rc EQUAL 0)
  message(FATAL_ERROR "torva-demo exited with ${demo_rc}:\n${err}")
endif()

# Every kind of box ends the way the station's own log rows say, as the plant's data wants.
foreach(expected
    "21 boxes: 7 recorded with a label, 14 refused, 0 recorded without a label, 0 without an answer"
    "refused ERROR_0004: "
    "refused ERROR_0005: "
    "refused ERROR_0009: "
    "refused ERROR_0002: "
    "refused ERROR_0008: "
    "refused ERROR_0018: "
    "refused ERROR_0019: .*: 0000000[0-9]+R10[0-9][0-9]\n"
    "refused ERROR_0014: "
    "refused ERROR_0016: "
    "refused ERROR_0017: "
    "refused ERROR_0022: [^\n]*9072[^\n]*20,00 Kg"
    "refused ERROR_0021: "
    "refused ERROR_0006: "
    "refused ERROR_0020: "
    "standard-weight product, pre-label 9070061: recorded, box [0-9]+, net 10.000 kg"
    "Gerado Numero Caixa:00000001005"
    "Valor Retorno GetValue\\(PLC\\) valido: 0000000120009050001R1005%12345g")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "missing from the demo's output: ${expected}")
  endif()
endforeach()

# The printer port got one production label per recorded box, each rendered from the box
# layout (refused boxes add error labels of their own).
file(READ ${WORKDIR}/labels/LPT1.prn labels)
string(REGEX MATCHALL "Peso Líquido:" production "${labels}")
list(LENGTH production count)
if(NOT count EQUAL 7)
  message(FATAL_ERROR "expected 7 production labels at LPT1, found ${count}:\n${labels}")
endif()
foreach(expected "Picanha Bovina Resfriada" "Peso Líquido: 11.895 kg" "FD00000001005\\^FS")
  if(NOT labels MATCHES "${expected}")
    message(FATAL_ERROR "the labels at LPT1 lack ${expected}:\n${labels}")
  endif()
endforeach()
