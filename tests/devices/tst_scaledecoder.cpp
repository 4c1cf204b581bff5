// The scale frame decoder, the network frame reassembly and the small text routines.
#include "devices/PastaTemporaria.h"
#include "devices/ScaleDecoderSettings.h"
#include "devices/TBalanca.h"
#include "devices/TextRoutines.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {

// A positional layout as a station configures it.
TParametrizacaoPeriferico layout(int pesoPos, int pesoLen, int decimais, int estabPos = 0,
                                 const QString &estabChar = QString(), int utilizaEstab = 1)
{
    // One-based positions: weight position 2 and length 6 take "010000" out of "S010000kg". Frame
    // length, repeat count and protocol are not set here, so a test that needs them sets them on
    // the returned value before passing it to configurarBalancaGenerica.
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.PosicoesInicioPeso = pesoPos;
    p.TamanhoString = pesoLen;
    p.NumeroDecimais = decimais;
    p.PosicoesInicioEstab = estabPos;
    p.CaracterEstab = estabChar;
    p.UtilizaEstabilizacaoBalanca = utilizaEstab;
    return p;
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus "_data". The decoder
// tests build their own TBalanca inside the slot, so no weight, counter or buffered text passes
// from one row or test to the next.
class TestScaleDecoder : public QObject
{
    Q_OBJECT

private slots:
    void positionalField_data();
    void positionalField();
    void industrialFormats_data();
    void industrialFormats();
    void stabilityFromRepeatedReadings();
    void stabilityNeverWithoutCountUnlessPrt1();
    void rejectedFieldKeepsLastReading_data();
    void rejectedFieldKeepsLastReading();
    void stabilityCharacterCountsLineBreaks();
    void frameLengthRule();
    void weighingSequenceNumber();
    void bracketedProtocolConfirmsOnThirdFrame();
    void bracketedProtocolRejects_data();
    void bracketedProtocolRejects();
    void newWeighingForgetsThePreviousBox_data();
    void newWeighingForgetsThePreviousBox();
    void stabilityVerdictFollowsTheSettingsInUse_data();
    void stabilityVerdictFollowsTheSettingsInUse();
    void reassemblyOfChunks();
    void reassemblyDropsGarbageAndCapsBuffer();
    void randomInputNeverRaises();
    void somenteDigitos();
    void textoParaReal_data();
    void textoParaReal();
    void pastaTemporaria();
};

// The field is six characters with three implied decimals: "012500" becomes 12500 / 1000 = 12.5.
// Separators do not place the decimals; at most one comma and one point are removed before the
// digits are read.
void TestScaleDecoder::positionalField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("expected");
    // A good 10.000 kg frame comes first: a bad field gives that weight back.
    QTest::newRow("implied decimals") << "012500" << 12.5;
    // Without its comma the field is "01250", so 1250 / 1000 gives 1.25 and not the 12.50 that the
    // text seems to show.
    QTest::newRow("one comma removed") << "012,50" << 1.25;
    QTest::newRow("point removed") << "12.500" << 12.5;
    QTest::newRow("comma and point removed") << "1.2,50" << 1.25;
    // Blanks before the digits are accepted, 2500 / 1000 = 2.5, while a blank between digits or a
    // field of blanks alone is rejected.
    QTest::newRow("leading blanks") << "  2500" << 2.5;
    QTest::newRow("minus sign") << "-12500" << 10.0;
    QTest::newRow("letter") << "01a500" << 10.0;
    // Only one comma is taken out, so the second one is still there when the digits are read and
    // the field is rejected.
    QTest::newRow("second comma") << "01,2,5" << 10.0;
    QTest::newRow("blank inside") << "12 500" << 10.0;
    QTest::newRow("all blanks") << "      " << 10.0;
    QTest::newRow("two points left") << "1.2.3." << 10.0;
}

// The first frame gives the decoder a known weight, so a rejected field shows up as 10.0 and
// cannot be confused with the 0.0 of a decoder that has read nothing.
void TestScaleDecoder::positionalField()
{
    QFETCH(QString, field);
    QFETCH(double, expected);
    TBalanca b;
    configurarBalancaGenerica(b, layout(2, 6, 3, 1, "S"));
    b.processarString(QVariant(QStringLiteral("S010000kg")));
    QCOMPARE(b.Peso(), 10.0);
    b.processarString(QVariant(QStringLiteral("S") + field + QStringLiteral("kg")));
    QCOMPARE(b.Peso(), expected);
    // The frame counts as processed even when its weight field was rejected, so this flag alone
    // does not tell a caller that the weight is new. A frame that is too short does clear it, see
    // frameLengthRule.
    QVERIFY(b.StringProcessada());
}

// A frame is stable when the character at estabPos equals estabChar. The weight field is placed
// after any plus sign: in "ST,GS,+0012.50kg" position 8 and length 7 give "0012.50", which without
// its point is 1250, and two decimals make it 12.5.
void TestScaleDecoder::industrialFormats_data()
{
    QTest::addColumn<int>("pesoPos");
    QTest::addColumn<int>("pesoLen");
    QTest::addColumn<int>("decimais");
    QTest::addColumn<int>("estabPos");
    QTest::addColumn<QString>("estabChar");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<double>("peso");
    QTest::addColumn<bool>("estavel");

    // Comma-separated status, gross flag and signed weight with a point.
    QTest::newRow("ST,GS stable") << 8 << 7 << 2 << 1 << "S" << "ST,GS,+0012.50kg" << 12.5
                                  << true;
    // Only the first letter differs from the stable frame. The weight is still decoded while the
    // load moves; just the stable flag stays off.
    QTest::newRow("US,GS moving") << 8 << 7 << 2 << 1 << "S" << "US,GS,+0012.48kg" << 12.48
                                  << false;
    // Three status bytes (motion in the second), six weight and six tare digits.
    QTest::newRow("status bytes stable") << 4 << 6 << 3 << 2 << "0" << "100012500000350"
                                         << 12.5 << true;
    // Position 2 holds '8' instead of the configured '0', so the frame is in motion. The six
    // digits from position 4, "012480", still give 12.48, and the tare digits behind them are not
    // read.
    QTest::newRow("status bytes motion") << 4 << 6 << 3 << 2 << "0" << "180012480000350"
                                         << 12.48 << false;
    // Right-aligned weight with a point, unit and a stability letter.
    QTest::newRow("fixed width") << 1 << 9 << 3 << 14 << "S" << "   12.500 kg S" << 12.5 << true;
    // A negative weight is no reading: the decoder keeps what it had, a weight never read
    // as stable.
    QTest::newRow("fixed width negative") << 1 << 9 << 3 << 14 << "S" << "  -12.500 kg S"
                                          << 0.0 << false;
    // The line's start and end characters reach the decoder when the station keeps them.
    QTest::newRow("line feed first") << 2 << 6 << 3 << 1 << "\n" << "\nP012500" << 12.5 << true;
}

// Each row feeds a single frame to a fresh decoder, so the expected values cannot come from an
// earlier reading.
void TestScaleDecoder::industrialFormats()
{
    QFETCH(int, pesoPos);
    QFETCH(int, pesoLen);
    QFETCH(int, decimais);
    QFETCH(int, estabPos);
    QFETCH(QString, estabChar);
    QFETCH(QString, frame);
    QFETCH(double, peso);
    QFETCH(bool, estavel);
    TBalanca b;
    configurarBalancaGenerica(b, layout(pesoPos, pesoLen, decimais, estabPos, estabChar));
    b.processarString(QVariant(frame));
    QCOMPARE(b.Peso(), peso);
    QCOMPARE(b.PesoEstavel(), estavel);
}

// With the stability character out of use, a weight becomes stable by repetition. The first
// reading is only the reference; the next three equal ones bring the count to 3, so the fourth
// frame is the first stable one.
void TestScaleDecoder::stabilityFromRepeatedReadings()
{
    TParametrizacaoPeriferico p = layout(1, 6, 3, 0, QString(), 0);
    p.QuantidadeVerificacaoPeso = 3;
    TBalanca b;
    configurarBalancaGenerica(b, p);
    const QList<bool> expected = {false, false, false, true, true};
    for (bool stable : expected) {
        b.processarString(QStringView(u"012500"));
        QCOMPARE(b.Peso(), 12.5);
        QCOMPARE(b.PesoEstavel(), stable);
    }
    // Five equal frames make four repeats: the count goes on past the required 3 and does not stop
    // there.
    QCOMPARE(b.quantidadeVezesPesoVerificado(), 4);
    // One different weight is enough to lose stability and to start the count again from 0.
    b.processarString(QStringView(u"012600"));
    QVERIFY(!b.PesoEstavel());
    QCOMPARE(b.quantidadeVezesPesoVerificado(), 0);
}

// A repeat count of zero does not mean "stable at once": without a stability character no number
// of equal readings is enough. Protocol 1 is the exception, where the first reading of a weight is
// already stable.
void TestScaleDecoder::stabilityNeverWithoutCountUnlessPrt1()
{
    TParametrizacaoPeriferico p = layout(1, 6, 3, 0, QString(), 0);
    TBalanca b;
    configurarBalancaGenerica(b, p);
    for (int i = 0; i < 5; ++i) {
        b.processarString(QStringView(u"012500"));
        QVERIFY(!b.PesoEstavel());
    }
    // The same decoder is configured a second time, so the new settings must take effect on an
    // object that has already read frames. The weight changes to 12.7 to make the next frame a
    // first reading.
    p.protocoloBalancaPrix = 1;
    configurarBalancaGenerica(b, p);
    b.processarString(QStringView(u"012700"));
    QVERIFY(b.PesoEstavel());
    QCOMPARE(b.Peso(), 12.7);
}

// A rejected field must leave weight, stability and repeat count together as they were. Taking the
// stability character from a rejected frame would pair it with a weight that the frame did not
// carry.
void TestScaleDecoder::rejectedFieldKeepsLastReading_data()
{
    QTest::addColumn<int>("utilizaEstab");
    QTest::addColumn<int>("verificacoes");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<double>("peso");
    QTest::addColumn<bool>("estavel");
    QTest::addColumn<int>("iguais");

    // Stability character at 1, weight at 2..7.
    QTest::newRow("moving weight, then a stable frame with a letter")
        << 1 << 0 << QStringList{"U010000", "S01a500"} << 10.0 << false << 0;
    // The 'U' of the rejected frame is ignored as well: 10.0 was read as stable and stays so.
    QTest::newRow("stable weight, then a moving frame with a minus sign")
        << 1 << 0 << QStringList{"S010000", "U-12500"} << 10.0 << true << 0;
    // The rejected frame neither adds to the count nor resets it. The third frame equals the
    // first, which makes one repeat.
    QTest::newRow("second comma between two equal readings")
        << 1 << 0 << QStringList{"U010000", "S01,2,5", "U010000"} << 10.0 << false << 1;
    // Stability from three further equal readings.
    QTest::newRow("three rejected frames are no equal readings")
        << 0 << 3 << QStringList{"U012500", "U01a500", "U-12500", "U01,2,5"} << 12.5 << false
        << 0;
    // Three good readings make two repeats, one short of the required 3. Counting the rejected
    // frame would wrongly reach stability here.
    QTest::newRow("rejected frames between equal readings do not count")
        << 0 << 3 << QStringList{"U012500", "U012500", "Uxxxxxx", "U012500"} << 12.5 << false
        << 2;
    // Two repeats are required and the first three frames supply them; the blank inside "0 2500"
    // then rejects the last frame without undoing the result.
    QTest::newRow("stable weight stays stable through a rejected frame")
        << 0 << 2 << QStringList{"U012500", "U012500", "U012500", "U0 2500"} << 12.5 << true
        << 2;
}

// The layout always names 'S' at position 1, but with utilizaEstab at 0 that character has no say
// and only the repeat count decides.
void TestScaleDecoder::rejectedFieldKeepsLastReading()
{
    QFETCH(int, utilizaEstab);
    QFETCH(int, verificacoes);
    QFETCH(QStringList, frames);
    QFETCH(double, peso);
    QFETCH(bool, estavel);
    QFETCH(int, iguais);
    TParametrizacaoPeriferico p = layout(2, 6, 3, 1, "S", utilizaEstab);
    p.QuantidadeVerificacaoPeso = verificacoes;
    TBalanca b;
    configurarBalancaGenerica(b, p);
    for (const QString &frame : frames)
        b.processarString(QVariant(frame));
    QCOMPARE(b.Peso(), peso);
    QCOMPARE(b.PesoEstavel(), estavel);
    QCOMPARE(b.quantidadeVezesPesoVerificado(), iguais);
}

void TestScaleDecoder::stabilityCharacterCountsLineBreaks()
{
    // Weight at 2 (counted without line breaks), stability character at 2 of the raw frame.
    TBalanca b;
    // In "\nS012500" the raw position 2 is 'S', while the weight's position 2 is counted in
    // "S012500" and gives "012500". Counting both the same way would lose one of the two.
    configurarBalancaGenerica(b, layout(2, 6, 3, 2, "S"));
    b.processarString(QStringView(u"\nS012500"));
    QCOMPARE(b.Peso(), 12.5);
    QVERIFY(b.PesoEstavel());
    b.processarString(QStringView(u"S012500"));
    QCOMPARE(b.Peso(), 12.5);
    QVERIFY(!b.PesoEstavel()); // position 2 holds '0' here
}

// A configured frame length of 18 works in two directions: longer frames are cut to it and shorter
// ones are refused. The weight field starts at 15 with length 6, so only four of its characters,
// 15 to 18, can be left; the decoder reads those and does not reject the field.
void TestScaleDecoder::frameLengthRule()
{
    TParametrizacaoPeriferico p = layout(15, 6, 3);
    p.TamanhoBuffer = 18;
    TBalanca b;
    configurarBalancaGenerica(b, p);
    b.processarString(QStringView(u"ABCDEFGHIJKLMN001000"));
    QVERIFY(b.StringProcessada());
    QCOMPARE(b.Peso(), 0.01); // "0010" of the first 18 characters

    b.processarString(QStringView(u"ABCDEFGHIJKLMN0025")); // exactly 18
    QCOMPARE(b.Peso(), 0.025);
    // A short frame clears StringProcessada, unlike a frame whose weight field is bad, and the
    // last weight of 0.025 stays.
    b.processarString(QStringView(u"ABCDEFGHIJKLMN025")); // 17: rejected
    QVERIFY(!b.StringProcessada());
    QCOMPARE(b.Peso(), 0.025);
    b.processarString(QStringView(u"ABCDEFGHIJKLMN250099")); // 20: cut to 18
    QVERIFY(b.StringProcessada());
    QCOMPARE(b.Peso(), 2.5); // "2500", not "250099"
}

// In this mode the frame starts with a weighing number. A frame with a new number only announces
// the weighing and gives weight 0.0; the weight is taken from the next frame with the same number.
void TestScaleDecoder::weighingSequenceNumber()
{
    TBalanca b;
    configurarBalancaGenerica(b, layout(0, 6, 3));
    b.setFormaEnvioPeso(1);
    b.setPosicaoInicioIndicadorPesagem(1);

    b.processarString(QStringView(u"0001 012500"));
    QVERIFY(b.StringProcessada());
    // Stable is reported together with a weight of 0.0 on the announcing frame, so here the flag
    // does not mean that a weight has arrived.
    QVERIFY(b.PesoEstavel());
    QCOMPARE(b.Peso(), 0.0);
    QCOMPARE(b.seqPesagemAnterior(), 1.0);
    // The layout gave weight position 0; after the first frame it is 6, where the weight begins
    // behind four digits and a blank in "0001 012500".
    QCOMPARE(b.PosicaoInicioPeso(), qint16(6));

    b.processarString(QStringView(u"0001 012500"));
    QCOMPARE(b.Peso(), 12.5);
    QVERIFY(b.PesoEstavel());

    // The change from 1 to 2 drops the 12.5 of the previous weighing at once, so it cannot be
    // taken for the new one.
    b.processarString(QStringView(u"0002 013000"));
    QCOMPARE(b.Peso(), 0.0);
    QCOMPARE(b.seqPesagemAnterior(), 2.0);
    b.processarString(QStringView(u"0002 013000"));
    QCOMPARE(b.Peso(), 13.0);

    // A number that cannot be read keeps the last one: the frame is decoded as the same weighing.
    b.processarString(QStringView(u"00x2 014000"));
    QCOMPARE(b.seqPesagemAnterior(), 2.0);
    QCOMPARE(b.Peso(), 14.0);
}

// Protocol 2 needs no positional layout, only the two setters. A value is given out once three
// equal frames have come; for the first two the weight stays 0.0 and the frame counts as not
// processed.
void TestScaleDecoder::bracketedProtocolConfirmsOnThirdFrame()
{
    TBalanca b;
    b.setProtocoloCapturaPeso(2);
    b.setUtilizaEstabilizacaoBalanca(1);
    const QList<double> pesos = {0.0, 0.0, 12.5, 12.5};
    const QList<bool> processadas = {false, false, true, true};
    for (int i = 0; i < pesos.size(); ++i) {
        // The line end behind the closing bracket is no reason to reject the frame.
        b.processarString(QVariant(QStringLiteral("[12.5]\r\n")));
        QCOMPARE(b.Peso(), pesos.at(i));
        QCOMPARE(b.StringProcessada(), processadas.at(i));
    }
    QVERIFY(b.PesoEstavel());
    // A new value again needs three frames; until then the confirmed one stays.
    b.processarString(QVariant(QStringLiteral("[U13.0]")));
    QCOMPARE(b.Peso(), 12.5);
    QVERIFY(!b.StringProcessada());
}

void TestScaleDecoder::bracketedProtocolRejects_data()
{
    QTest::addColumn<QString>("frame");
    QTest::newRow("two points") << "[1.2.5]";
    QTest::newRow("U in the middle") << "[12U.5]";
    QTest::newRow("two U") << "[UU12.5]";
    QTest::newRow("second bracket pair") << "[[12.5]]";
    QTest::newRow("empty") << "[]";
    QTest::newRow("nothing") << "";
    QTest::newRow("no number inside the brackets") << "[7-5]";
}

// With only three frames the weight before the last one would still be 0.0, since a value is
// confirmed on the third. The fourth frame makes that earlier weight 7.5, so the fallback can be
// checked.
void TestScaleDecoder::bracketedProtocolRejects()
{
    QFETCH(QString, frame);
    TBalanca b;
    b.setProtocoloCapturaPeso(2);
    b.setUtilizaEstabilizacaoBalanca(1);
    // Four frames: a rejection falls back to the weight read before the last frame.
    for (int i = 0; i < 4; ++i)
        b.processarString(QVariant(QStringLiteral("[7.5]")));
    QCOMPARE(b.Peso(), 7.5);
    b.processarString(QVariant(frame));
    QCOMPARE(b.Peso(), 7.5);
    QVERIFY(b.PesoEstavel());
    QCOMPARE(b.quantidadeChecagemPeso(), 3); // counters untouched by a rejection
}

// The layout reads six characters from position 3, behind the status letter and the sign. Several
// rejected rows start with 'S' on purpose: the letter alone must not make a weight of 0.0 stable.
void TestScaleDecoder::newWeighingForgetsThePreviousBox_data()
{
    QTest::addColumn<QString>("frame"); // the only frame of the new weighing
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("weight");
    QTest::addColumn<bool>("stable");
    // The previous box weighed 9.480 stable; the new one gets frames the decoder rejects.
    QTest::newRow("overload") << "S+OL.OOO" << false << 0.0 << false;
    QTest::newRow("no weight field") << "S+      " << false << 0.0 << false;
    QTest::newRow("garbage") << "S+9x4.80" << false << 0.0 << false;
    // The same weight again is a first reading of this box: not yet confirmed.
    QTest::newRow("same weight") << "U+09.480" << true << 9.48 << false;
    QTest::newRow("a weight of its own") << "S+12.500" << true << 12.5 << true;
}

// NovaPesagem has to clear the weight, its stability, the repeat count and the half-received
// network frame. Otherwise the rule that a rejected field keeps the last reading would give the
// previous box's 9.48 to the new one.
void TestScaleDecoder::newWeighingForgetsThePreviousBox()
{
    QFETCH(QString, frame);
    TBalanca b;
    configurarBalancaGenerica(b, layout(3, 6, 3, 1, QStringLiteral("S")));
    for (int i = 0; i < 3; ++i)
        b.processarString(QStringLiteral("S+09.480"));
    // These checks make sure there is something to forget; a decoder that had read nothing would
    // pass the later ones without any reset.
    QCOMPARE(b.Peso(), 9.48);
    QVERIFY(b.PesoEstavel());
    QVERIFY(b.PesoLido());
    b.geraStringLeitura(QStringLiteral("\x02S+0")); // half a network frame

    b.NovaPesagem();
    QVERIFY(!b.PesoLido());
    QVERIFY(b.stringSerial().isEmpty());
    QCOMPARE(b.quantidadeVezesPesoVerificado(), 0);
    b.processarString(frame);
    QTEST(b.PesoLido(), "read");
    QTEST(b.Peso(), "weight");
    QTEST(b.PesoEstavel(), "stable");
}

// The verdict tells whether the settings in use can ever make a weight stable, so it is asked
// without feeding a frame.
void TestScaleDecoder::stabilityVerdictFollowsTheSettingsInUse_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("useStability");
    QTest::addColumn<int>("checks");
    QTest::addColumn<bool>("prt1");
    QTest::addColumn<bool>("verdict");
    QTest::newRow("stable character in use") << "S" << 1 << 0 << false << true;
    // On file but not in use, and no repeat count: the decoder never calls a weight stable.
    QTest::newRow("stable character not in use") << "S" << 0 << 0 << false << false;
    QTest::newRow("repeat count") << QString() << 0 << 3 << false << true;
    // Once the stability character is in use, the repeat count of 3 does not stand in for it; with
    // no character to compare, no weight can become stable.
    QTest::newRow("in use without a character") << QString() << 1 << 3 << false << false;
    QTest::newRow("nothing") << QString() << 0 << 0 << false << false;
    QTest::newRow("protocol 1: every reading stable") << QString() << 0 << 0 << true << true;
}

void TestScaleDecoder::stabilityVerdictFollowsTheSettingsInUse()
{
    QFETCH(QString, character);
    QFETCH(int, useStability);
    QFETCH(int, checks);
    QFETCH(bool, prt1);
    TParametrizacaoPeriferico p = layout(3, 6, 3, 1, character, useStability);
    p.QuantidadeVerificacaoPeso = checks;
    p.protocoloBalancaPrix = prt1 ? 1 : 0;
    TBalanca b;
    configurarBalancaGenerica(b, p);
    QTEST(b.DaVeredictoEstabilidade(), "verdict");
}

// Network chunks need not match frames. Text before the start character 2 is dropped, and the
// frame is returned, without that character, by the call that brings the next one. Here 7 and 13
// zeros from two chunks complete the 20 of the first frame.
void TestScaleDecoder::reassemblyOfChunks()
{
    TBalanca b;
    b.setCaracterInicioString(2);
    const QString first = QStringLiteral("S0125") + QString(20, u'0');
    const QString second = QStringLiteral("S0130") + QString(20, u'0');
    QVERIFY(b.geraStringLeitura(QStringLiteral("xx\x02S0125")).isEmpty());
    QVERIFY(b.geraStringLeitura(QString(7, u'0')).isEmpty());
    QCOMPARE(b.geraStringLeitura(QString(13, u'0') + QStringLiteral("\x02S01")), first);
    // The start of the next frame stays buffered together with its start character, which the
    // following call needs to find the frame.
    QCOMPARE(b.stringSerial(), QStringLiteral("\x02S01"));
    // The rest of the second frame in one go, with the start of a third.
    QCOMPARE(b.geraStringLeitura(QStringLiteral("30") + QString(20, u'0') + u'\x02'), second);
    QCOMPARE(b.stringSerial(), QStringLiteral("\x02"));

    TBalanca sized;
    sized.setCaracterInicioString(2);
    sized.setTamanhoBuffer(8);
    // The literal is split because a hex escape takes in every hex digit that follows:
    // "\x0201250012" would be read as one oversized character. Before an 'S' no split is needed.
    QCOMPARE(sized.geraStringLeitura(QStringLiteral("\x02" "01250012\x02")),
             QStringLiteral("01250012"));
}

// Text without a start character never completes a frame, so the buffer needs a limit: of 300
// characters 200 are left.
void TestScaleDecoder::reassemblyDropsGarbageAndCapsBuffer()
{
    TBalanca b;
    b.setCaracterInicioString(2);
    QVERIFY(b.geraStringLeitura(QString(300, u'g')).isEmpty());
    QCOMPARE(b.stringSerial().size(), 200);

    // An incomplete frame: the buffer is cut so that it starts at its start character.
    TBalanca c;
    c.setCaracterInicioString(2);
    QVERIFY(c.geraStringLeitura(QString(20, u'g') + QStringLiteral("\x02" "0125")).isEmpty());
    QCOMPARE(c.stringSerial(), QStringLiteral("\x02" "0125"));
}

// Eight configurations with 2000 texts each go through both the decoder and the reassembly.
// Positions and lengths include negative values and values past the end of the text. The fixed
// seed repeats the same input on each run, so a failure can be reproduced.
void TestScaleDecoder::randomInputNeverRaises()
{
    QRandomGenerator random(20261215);
    for (int config = 0; config < 8; ++config) {
        TBalanca b;
        b.setPosicaoInicioPeso(qint16(random.bounded(-2, 30)));
        b.setTamanhoPeso(qint16(random.bounded(-2, 12)));
        b.setCasasDecimaisPeso(qint16(random.bounded(0, 5)));
        b.setPosicaoCaracterEstabilizacao(qint16(random.bounded(-1, 30)));
        b.setCaracterPesoEstavel(QStringLiteral("S"));
        b.setUtilizaEstabilizacaoBalanca(qint16(config % 2));
        b.setQuantidadeVerificacoesPeso(qint16(config % 3));
        // The modulo choices spread the modes over the runs: no frame length for 0 and 4, protocol
        // 2 for 3 and 7, weighing numbers for 5 alone.
        b.setTamanhoBuffer(qint16(config % 4 == 0 ? 0 : random.bounded(1, 40)));
        b.setCaracterInicioString(config % 3 == 0 ? 0 : 2);
        b.setProtocoloCapturaPeso(qint16(config % 4 == 3 ? 2 : 0));
        b.setFormaEnvioPeso(qint16(config == 5 ? 1 : 0));
        b.setPosicaoInicioIndicadorPesagem(qint16(random.bounded(0, 10)));
        for (int i = 0; i < 2000; ++i) {
            // The string starts with undefined content, and the loop below must fill every
            // character before it is used. Odd rounds stay below 256, where digits, 'S' and the
            // start character turn up far more often than in the full 16-bit range.
            QString text(random.bounded(0, 120), Qt::Uninitialized);
            for (QChar &c : text)
                c = QChar(char16_t(random.bounded(i % 2 ? 256 : 0x10000)));
            try {
                b.processarString(QVariant(text));
                b.geraStringLeitura(text);
            } catch (...) {
                QFAIL("the decoder raised on random input");
            }
            // Checked after every text, because the reassembly buffer carries over from one text
            // to the next within a configuration.
            QVERIFY(b.stringSerial().size() <= TBalanca::TamanhoMaximoStringSerial);
            QVERIFY(!std::isnan(b.Peso()));
        }
    }
}

// The point goes too, so " 1.234 kg" becomes "1234": the result is a string of digits and not the
// value of the number.
void TestScaleDecoder::somenteDigitos()
{
    QCOMPARE(SomenteDigitos(QStringLiteral(" 1.234 kg")), QStringLiteral("1234"));
    QCOMPARE(SomenteDigitos(QStringLiteral("abc")), QString());
    QCOMPARE(SomenteDigitos(QStringLiteral("٣0x9")), QStringLiteral("09")); // ASCII digits only
}

// A point followed by three digits groups thousands under either system, so "1.234" is 1234 even
// where the point is the decimal sign. The -1.0 is the fallback that the test passes in, returned
// for empty or unreadable text.
void TestScaleDecoder::textoParaReal_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("expected");
    QTest::newRow("comma system, grouped") << "pt_BR" << "1.234,5" << 1234.5;
    QTest::newRow("comma system, box number") << "pt_BR" << "1.234" << 1234.0;
    QTest::newRow("comma system, not a number") << "pt_BR" << "abc" << -1.0;
    QTest::newRow("comma system, empty") << "pt_BR" << "" << -1.0;
    QTest::newRow("point system, box number") << "en_US" << "1.234" << 1234.0;
    QTest::newRow("point system, plant format") << "en_US" << "1.234,5" << 1234.5;
    QTest::newRow("point system, not a number") << "en_US" << "12a" << -1.0;
    QTest::newRow("point system, digits") << "C" << "000123" << 123.0;
}

void TestScaleDecoder::textoParaReal()
{
    QFETCH(QString, locale);
    QFETCH(QString, texto);
    QFETCH(double, expected);
    // A default-built QLocale holds the current default. It is put back before the comparison
    // because a failing QCOMPARE leaves the function at once and would leave the changed locale to
    // later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(locale));
    const double value = TextoParaReal(texto, -1.0);
    QLocale::setDefault(previous);
    QCOMPARE(value, expected);
}

// On Unix, Qt takes the temporary path from TMPDIR, so the variable must point to the test's own
// directory before the call. It is put back before the checks, which may return early.
void TestScaleDecoder::pastaTemporaria()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const QString pasta = PastaTemporaria();
    qputenv("TMPDIR", previous);
    QCOMPARE(pasta, QDir(dir.path()).filePath(QStringLiteral("MAROVENT")) + u'/');
    // The test creates only the parent directory, so the folder itself must come from
    // PastaTemporaria.
    QVERIFY(QFileInfo(pasta).isDir());
}

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestScaleDecoder)
#include "tst_scaledecoder.moc"
