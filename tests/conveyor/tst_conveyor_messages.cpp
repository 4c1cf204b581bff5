// What the conveyors send and what the station answers, byte for byte, and how a stream is
// cut into messages.
#include "station/CamposLeitura.h"
#include "station/EsteiraErros.h"
#include "station/EsteiraFornecedor.h"
#include "station/EsteiraMensagens.h"
#include "station/EsteiraQuadros.h"
#include "station/EsteiraReinicioAsuan.h"

#include <QTest>

using namespace EsteiraMensagens;

// Checks the conveyor texts without a socket or a database: bytes are cut into messages, messages
// become readings or error codes, and results become answer bytes. The framing tests feed
// EsteiraQuadros in pieces, as a socket would, and tell apart a line end, a pause and the end of
// the connection. The other tests call plain functions with one input per data row. The rows share
// no object; the environment variable of the restart interval is the one thing that outlives a
// row, and its test clears it.
class TstConveyorMessages : public QObject
{
    Q_OBJECT

private slots:
    void aplipackMessage_data();
    void aplipackMessage();
    void boxReadingWeight_data();
    void boxReadingWeight();
    void conveyorErrorWords_data();
    void conveyorErrorWords();
    void answers_data();
    void answers();
    void framing_data();
    void framing();
    void framingRecoversAfterOverflow();
    void pauseEndsOnlyAWholeReading_data();
    void pauseEndsOnlyAWholeReading();
    void asuanRestartInterval_data();
    void asuanRestartInterval();
};

void TstConveyorMessages::aplipackMessage_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<QString>("codigo");
    // The first row shows the layout: product 000012 grows to nine digits, the pre-label to ten,
    // then follow R1, the pieces 005, a percent sign and 12.34 kg as 12340g. For a row with an
    // error this column is not compared.
    QTest::addColumn<QString>("leitura"); // built with pre-label 12345

    // Positions: 3-9 code, 11-16 product, 17-19 pieces, 21-25 weight.
    QTest::newRow("box") << "APAB12345;000012005;12.34" << QString() << "AB12345"
                         << "0000000120000012345R1005%12340g";
    // A six-digit product still gets its zeros in front, giving 000123456, and 0.125 kg becomes
    // 125g: the grams are not padded.
    QTest::newRow("weight rounds to grams") << "APAB12345;123456010;0.125" << QString()
                                            << "AB12345" << "0001234560000012345R1010%125g";
    // The code field is seven characters wide, so a shorter code arrives filled with blanks, which
    // must go before the code is looked up.
    QTest::newRow("short code") << "APAB1    ;000012005;05.20" << QString() << "AB1"
                                << "0000000120000012345R1005%5200g";
    // The words are recognised before the fields are cut; otherwise positions 3-9 would give the
    // code "NO LEID".
    QTest::newRow("no leido") << "APNO LEIDO;000000000;00.00" << EsteiraErros::ERROR_0023()
                              << QString() << QString();
    QTest::newRow("no leido anywhere") << "xxxxxxxxxxxxNO LEIDO" << EsteiraErros::ERROR_0023()
                                       << QString() << QString();
    // A code of zeros is refused but still handed back, unlike the blank one below.
    QTest::newRow("zero code") << "AP000000 ;000012005;12.34" << EsteiraErros::ERROR_0001()
                               << "000000" << QString();
    QTest::newRow("blank code") << "AP       ;000012005;12.34" << EsteiraErros::ERROR_0001()
                                << QString() << QString();
    // Five zeros without a point are refused here, while "00.00" passes as a weight in the
    // database test.
    QTest::newRow("zero weight") << "APAB12345;000012005;00000" << EsteiraErros::ERROR_0002()
                                 << "AB12345" << QString();
    // The 19 characters hold the code, product and pieces but end before the weight at position
    // 21, so the code is known and the weight is the error.
    QTest::newRow("too short for a weight") << "APAB12345;000012005" << EsteiraErros::ERROR_0002()
                                            << "AB12345" << QString();
    QTest::newRow("too short for anything") << "AP" << EsteiraErros::ERROR_0001() << QString()
                                            << QString();
    // A decimal comma is not accepted in place of the point.
    QTest::newRow("weight not a number") << "APAB12345;000012005;12,34"
                                         << EsteiraErros::ERROR_0002() << "AB12345" << QString();
    // The code is good, but the product is 00A012; this gives the same error as a bad code, with
    // the code filled in.
    QTest::newRow("product not digits") << "APAB12345;00A012005;12.34"
                                        << EsteiraErros::ERROR_0001() << "AB12345" << QString();
    // Only digits and the point make a weight: nothing is read as another number.
    QTest::newRow("weight with exponent") << "APAB12345;000012005;1e+01"
                                          << EsteiraErros::ERROR_0002() << "AB12345" << QString();
    // A general number conversion would accept this as 1.23, so the characters have to be checked
    // before the conversion.
    QTest::newRow("weight with sign") << "APAB12345;000012005;+1.23"
                                      << EsteiraErros::ERROR_0002() << "AB12345" << QString();
    QTest::newRow("weight in hex") << "APAB12345;000012005;0x1F0"
                                   << EsteiraErros::ERROR_0002() << "AB12345" << QString();
    // Digits and a point are enough, even with nothing before the point: .1250 kg is 125 g.
    QTest::newRow("weight without integer part") << "APAB12345;000012005;.1250" << QString()
                                                 << "AB12345" << "0000000120000012345R1005%125g";
}

void TstConveyorMessages::boxReadingWeight_data()
{
    QTest::addColumn<QString>("peso"); // positions 26 on of a box reading
    // Zero covers both a real zero and text that is no weight; pesoKg does not tell them apart,
    // and pesoValido() is false for both.
    QTest::addColumn<double>("quilos"); // 0: not a weight

    QTest::newRow("grams") << "12345g" << 12.345;
    // The g may be missing when a reading is cut into fields. The framing therefore has to make
    // sure that a reading is whole, see pauseEndsOnlyAWholeReading.
    QTest::newRow("without its g") << "12345" << 12.345;
    QTest::newRow("blanks around") << " 12345g " << 12.345;
    QTest::newRow("zero") << "0g" << 0.0;
    // Read as a number, 1e4 would be 10000 g and pass as a plausible 10 kg box.
    QTest::newRow("exponent") << "1e4g" << 0.0;
    QTest::newRow("capital exponent") << "1E4g" << 0.0;
    QTest::newRow("decimal point") << "12.5g" << 0.0;
    QTest::newRow("sign") << "+12345g" << 0.0;
    QTest::newRow("negative") << "-5g" << 0.0;
    QTest::newRow("infinity") << "infg" << 0.0;
    // The blank must not be dropped to make 12345 of it; blanks are removed at the two ends and
    // nowhere else.
    QTest::newRow("blank inside") << "12 345g" << 0.0;
    QTest::newRow("letter after the g") << "12345gX" << 0.0;
}

void TstConveyorMessages::boxReadingWeight()
{
    QFETCH(QString, peso);
    QFETCH(double, quilos);
    // The fixed part is 25 characters long (9 product, 10 pre-label, R1, 3 pieces, %), which puts
    // the weight at position 26.
    const CamposLeitura c = CamposLeitura::cortar(QStringLiteral("0000000120009030001R1005%") + peso);
    // QCOMPARE allows doubles a tiny relative difference, so 12.345 need not match to the last
    // bit. Against 0.0 there is no such margin.
    QCOMPARE(c.pesoKg, quilos);
    QCOMPARE(c.pesoValido(), quilos > 0);
}

void TstConveyorMessages::aplipackMessage()
{
    QFETCH(QString, texto);
    QFETCH(QString, erro);
    QFETCH(QString, codigo);
    QFETCH(QString, leitura);

    const MensagemAplipack m = interpretarAplipack(texto);
    QCOMPARE(m.vERRO, erro);
    QCOMPARE(m.codigoAlfanumerico, codigo);
    // A reading is built from a message without error alone; the number 12345 takes the place of
    // the database look-up.
    if (erro.isEmpty())
        QCOMPARE(montarLeituraAplipack(m, 12345), leitura);
}

void TstConveyorMessages::conveyorErrorWords_data()
{
    QTest::addColumn<QString>("fornecedor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("erro");

    const QString t = EsteiraFornecedor::Torfresma();
    const QString w = EsteiraFornecedor::WRAutomacao();
    QTest::newRow("ERRO1") << t << "ERRO1" << EsteiraErros::ERROR_0024();
    // The word counts wherever it stands in the text, not just at the start.
    QTest::newRow("ERRO2") << t << "xx ERRO2 yy" << EsteiraErros::ERROR_0025();
    QTest::newRow("ERRO3") << t << "ERRO3" << EsteiraErros::ERROR_0026();
    QTest::newRow("ERRO4") << t << "ERRO4" << EsteiraErros::ERROR_0027();
    // With two words the lower number wins, not the one that comes first in the text.
    QTest::newRow("ERRO3 and ERRO1: ERRO1 first") << t << "ERRO3;ERRO1"
                                                  << EsteiraErros::ERROR_0024();
    QTest::newRow("reading") << t << "0000000120000012345R1005%12345g" << QString();
    QTest::newRow("lower case is no error word") << t << "erro1" << QString();
    // The words belong to a supplier: NO READ means something for WR and ERRO1 for Torfresma, and
    // the other way round both are ordinary text.
    QTest::newRow("NO READ is not Torfresma's") << t << "NO READ" << QString();
    QTest::newRow("NO READ") << w << "NO READ" << EsteiraErros::ERROR_0028();
    QTest::newRow("ERRO1 is not WR's") << w << "ERRO1" << QString();
    QTest::newRow("other supplier") << EsteiraFornecedor::Aplipack() << "ERRO1" << QString();
}

void TstConveyorMessages::conveyorErrorWords()
{
    QFETCH(QString, fornecedor);
    QFETCH(QString, texto);
    QFETCH(QString, erro);
    QCOMPARE(erroConversor(fornecedor, texto), erro);
}

void TstConveyorMessages::answers_data()
{
    QTest::addColumn<QString>("fornecedor");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QByteArray>("bytes");

    const QString t = EsteiraFornecedor::Torfresma();
    const QString w = EsteiraFornecedor::WRAutomacao();
    // The expected bytes are Latin-1, one byte per accented letter. In UTF-8 the same letters
    // would take two bytes and the comparison would fail.
    QTest::newRow("Torfresma recorded") << t << "200" << QByteArray("200: Transa\xe7\xe3o OK");
    // The literal is split after \xf3 because a hex escape takes in every hex digit that follows,
    // and the d of "digo" is one.
    QTest::newRow("Torfresma refused")
        << t << "400"
        << QByteArray("400: ERROR_0004: C\xf3" "digo n\xe3o gerado no encaixotamento "
                      "(Caixa n\xe3o existe)");
    QTest::newRow("Torfresma failure")
        << t << "500" << QByteArray("500: ERROR_9999: Erro geral-conex\xe3o perdida");
    // WR gets no text for a recorded or a refused box, but it does get the general failure.
    QTest::newRow("WR recorded") << w << "200" << QByteArray();
    QTest::newRow("WR refused") << w << "400" << QByteArray();
    QTest::newRow("WR failure")
        << w << "500" << QByteArray("500: ERROR_9999: Erro geral-conex\xe3o perdida");
    QTest::newRow("Aplipack failure") << EsteiraFornecedor::Aplipack() << "500" << QByteArray();
    QTest::newRow("Asuan recorded") << EsteiraFornecedor::Asuan() << "200" << QByteArray();
}

void TstConveyorMessages::answers()
{
    QFETCH(QString, fornecedor);
    QFETCH(QString, caso);
    QFETCH(QByteArray, bytes);
    QString resposta;
    // Any value other than 200 and 400 ends up in the failure branch, so a mistyped case would
    // silently test that one.
    if (caso == "200")
        resposta = respostaCaixaGravada(fornecedor);
    else if (caso == "400")
        resposta = respostaCaixaRecusada(fornecedor, EsteiraErros::ERROR_0004());
    else
        resposta = respostaFalhaGeral(fornecedor, EsteiraErros::ERROR_9999(),
                                      QStringLiteral("conexão perdida"));
    QCOMPARE(bytesResposta(resposta), bytes);
}

void TstConveyorMessages::framing_data()
{
    // Each element is one call of receber, as if the socket had delivered it in one read.
    QTest::addColumn<QList<QByteArray>>("pedacos");
    QTest::addColumn<bool>("pausaNoFim");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<int>("recusas");

    using L = QList<QByteArray>;
    QTest::newRow("one line") << L{"abc\r\n"} << false << QStringList{"abc"} << 0;
    // The CR and LF of one line end arrive in different reads and still end one message, with no
    // empty one between them.
    QTest::newRow("split across reads") << L{"ab", "c\r", "\ndef\n"} << false
                                        << QStringList{"abc", "def"} << 0;
    QTest::newRow("two in one read, CR only") << L{"abc\rdef\r"} << false
                                              << QStringList{"abc", "def"} << 0;
    // Lines that are empty or blank vanish without being counted as refused.
    QTest::newRow("empty lines skipped") << L{"\r\n\r\n  \r\nabc\n"} << false
                                         << QStringList{"abc"} << 0;
    // The same bytes as in the next row; what makes them a message is the call of esvaziar at the
    // end.
    QTest::newRow("no line end, then a pause") << L{"abc"} << true << QStringList{"abc"} << 0;
    QTest::newRow("no line end, no pause yet") << L{"abc"} << false << QStringList{} << 0;
    QTest::newRow("8-bit text") << L{"Transa\xe7\xe3o\n"} << false
                                << QStringList{QStringLiteral("Transação")} << 0;
    // The length is given because the NUL would otherwise end the literal after "ab". The whole
    // line is refused and the next one is unaffected.
    QTest::newRow("NUL inside") << L{QByteArray("ab\0cd\n", 6), "ok\n"} << false
                                << QStringList{"ok"} << 1;
    QTest::newRow("binary bytes") << L{"\x01\x02\x1b[0m\n"} << false << QStringList{} << 1;
    // The refusal is counted once, however long the message is. "tail" still belongs to it and is
    // dropped up to the line end; "next" is the first message to get through.
    QTest::newRow("64 KB without a line end")
        << L{QByteArray(64 * 1024, 'A'), "tail\r\nnext\r\n"} << false << QStringList{"next"}
        << 1;
    // Exactly TamanhoMaximo characters are accepted, and the line end does not count towards the
    // limit.
    QTest::newRow("just at the limit") << L{QByteArray(EsteiraQuadros::TamanhoMaximo, 'B') + "\n"}
                                       << false
                                       << QStringList{QString(EsteiraQuadros::TamanhoMaximo, u'B')}
                                       << 0;
}

void TstConveyorMessages::framing()
{
    QFETCH(QList<QByteArray>, pedacos);
    QFETCH(bool, pausaNoFim);
    QFETCH(QStringList, mensagens);
    QFETCH(int, recusas);

    EsteiraQuadros quadros;
    QStringList recebidas;
    int recusadas = 0;
    for (const QByteArray &p : pedacos) {
        const auto r = quadros.receber(p);
        recebidas += r.mensagens;
        recusadas += int(r.recusas.size());
    }
    if (pausaNoFim) {
        const auto r = quadros.esvaziar();
        recebidas += r.mensagens;
        recusadas += int(r.recusas.size());
    }
    QCOMPARE(recebidas, mensagens);
    QCOMPARE(recusadas, recusas);
}

void TstConveyorMessages::framingRecoversAfterOverflow()
{
    // A peer that never sends line ends: a pause ends the dropped message too, so the next
    // message still gets through.
    EsteiraQuadros quadros;
    // The refusal comes while the message is still running, with no line end seen. If esvaziar did
    // not close the dropped message, "abc" would be thrown away as its continuation.
    auto r = quadros.receber(QByteArray(5000, 'x'));
    QCOMPARE(r.recusas.size(), 1);
    QVERIFY(quadros.esvaziar().mensagens.isEmpty());
    quadros.receber("abc");
    QCOMPARE(quadros.esvaziar().mensagens, QStringList{"abc"});
}

void TstConveyorMessages::pauseEndsOnlyAWholeReading_data()
{
    QTest::addColumn<QString>("fornecedor");
    QTest::addColumn<QList<QByteArray>>("pedacos"); // a pause after each
    QTest::addColumn<QStringList>("mensagens");
    const QByteArray r = "0000000120009030001R1005%12345g";
    const QString t = EsteiraFornecedor::Torfresma();
    QTest::newRow("whole reading") << t << QList<QByteArray>{r} << QStringList{QString(r)};
    // Cut at 28 characters the reading ends in %123, which would pass for 123 g instead of 12345
    // g. The missing g shows that more is to come.
    QTest::newRow("weight cut short waits for its rest")
        << t << QList<QByteArray>{r.left(28), r.mid(28)} << QStringList{QString(r)};
    QTest::newRow("cut before the weight") << t << QList<QByteArray>{r.left(20), r.mid(20)}
                                           << QStringList{QString(r)};
    QTest::newRow("error word") << t << QList<QByteArray>{"ERRO2"} << QStringList{"ERRO2"};
    QTest::newRow("WR no read") << EsteiraFornecedor::WRAutomacao()
                                << QList<QByteArray>{"NO READ"} << QStringList{"NO READ"};
    QTest::newRow("fragment") << t << QList<QByteArray>{r.left(28)} << QStringList{};
    const QByteArray m = "APAB12345;000012005;12.34";
    const QString a = EsteiraFornecedor::Aplipack();
    QTest::newRow("Aplipack whole message") << a << QList<QByteArray>{m} << QStringList{QString(m)};
    // 24 of the 25 characters end in 12.3, a valid number but the wrong weight, so the length has
    // to be complete.
    QTest::newRow("Aplipack weight cut short waits for its rest")
        << a << QList<QByteArray>{m.left(24), m.mid(24)} << QStringList{QString(m)};
    QTest::newRow("Aplipack no leido") << a << QList<QByteArray>{"APNO LEIDO;000000000;00.00"}
                                       << QStringList{"APNO LEIDO;000000000;00.00"};
    QTest::newRow("Aplipack fragment") << a << QList<QByteArray>{m.left(24)} << QStringList{};
}

void TstConveyorMessages::pauseEndsOnlyAWholeReading()
{
    QFETCH(QString, fornecedor);
    QFETCH(QList<QByteArray>, pedacos);
    // The function given here decides whether a pause may end the pending text. The framing test
    // builds EsteiraQuadros without one, and there esvaziar delivers whatever is pending.
    EsteiraQuadros quadros(
        [fornecedor](const QString &texto) { return mensagemCompleta(fornecedor, texto); });
    QStringList recebidas;
    for (const QByteArray &p : pedacos) {
        recebidas += quadros.receber(p).mensagens;
        // No row contains a line end, so the messages come from pausa. An incomplete text stays
        // pending and is joined with the next piece.
        const auto r = quadros.pausa();
        recebidas += r.mensagens;
        QCOMPARE(r.recusas, QStringList()); // a fragment waits, it is not refused at once
    }
    QTEST(recebidas, "mensagens");
    // The connection ends: what is still a fragment is refused, never a message.
    const auto fim = quadros.esvaziar();
    QCOMPARE(fim.mensagens, QStringList());
    // A row that delivered its message has nothing left over; a row that delivered none still
    // holds one fragment, which makes one refusal.
    QCOMPARE(fim.recusas.size(), recebidas.isEmpty() ? 1 : 0);
}

void TstConveyorMessages::asuanRestartInterval_data()
{
    QTest::addColumn<QByteArray>("ambiente");
    QTest::addColumn<int>("ms");
    // 25 x 60 x 1000 = 1500000 ms. The empty value in this row means that the variable is removed,
    // not set to nothing.
    QTest::newRow("default: 25 minutes") << QByteArray() << 1500000;
    QTest::newRow("shortened for a test") << QByteArray("2000") << 2000;
    QTest::newRow("blanks around") << QByteArray(" 60000 ") << 60000;
    QTest::newRow("not a number") << QByteArray("25min") << 1500000;
    QTest::newRow("zero") << QByteArray("0") << 1500000;
    // A value out of range is not moved to the nearest limit: 999 gives the full 25 minutes, and
    // so does a value above 86400000, one day.
    QTest::newRow("too short") << QByteArray("999") << 1500000;
    QTest::newRow("more than a day") << QByteArray("86400001") << 1500000;
}

void TstConveyorMessages::asuanRestartInterval()
{
    QFETCH(QByteArray, ambiente);
    QFETCH(int, ms);
    // Setting or removing the variable first makes a row independent of the one before, even if
    // that one failed and returned before its last line. The rows run in one process, so the
    // interval must be read afresh at each call.
    if (ambiente.isEmpty())
        qunsetenv("TORVA_ASUAN_RESTART_MS");
    else
        qputenv("TORVA_ASUAN_RESTART_MS", ambiente);
    QCOMPARE(intervaloReinicioAsuanMs(), ms);
    qunsetenv("TORVA_ASUAN_RESTART_MS");
}

QTEST_GUILESS_MAIN(TstConveyorMessages)
#include "tst_conveyor_messages.moc"
