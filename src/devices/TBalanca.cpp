/*
 * Turns one scale frame into a weight and a stability flag, in one of two ways: digits cut from
 * configured positions, or a self-contained number when FProtocoloCapturaPeso is 2. Every frame
 * enters through processarString(), which checks its length, optionally looks for a new weighing
 * number, and then decodes. Results stay in the object, and the saved pair FPesoAnterior and
 * FPesoEstavelAnterior is what rejeitar() falls back to. Socket chunks go through
 * geraStringLeitura() first, and each frame it returns still has to be passed to
 * processarString().
 */
#include "TBalanca.h"

#include <QLocale>
#include <QVarLengthArray>
#include <charconv>
#include <cmath>

namespace {

using Chars = QVarLengthArray<char16_t, 64>;

bool isLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Takes out one occurrence at most, so a second one stays behind and makes the checks that follow
// fail.
void removeFirst(Chars &text, char16_t c)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == c) {
            text.remove(i);
            return;
        }
    }
}

qsizetype count(const Chars &text, char16_t c)
{
    qsizetype n = 0;
    for (char16_t x : text)
        n += x == c;
    return n;
}

// The text without line breaks, from the 1-based position on, at most count characters
// (a position below 1 counts as 1, as the frame layouts were written for that rule).
Chars copyWithoutLineBreaks(QStringView s, qsizetype position, qsizetype count)
{
    Chars out;
    if (count <= 0)
        return out;
    const qsizetype first = position < 1 ? 0 : position - 1;
    // Counts only characters that are not line breaks, so positions refer to the text without
    // them: position 3, count 2 on "\r\nAB12" gives "12".
    qsizetype index = 0;
    for (QChar c : s) {
        if (isLineBreak(c))
            continue;
        if (index >= first) {
            out.append(c.unicode());
            if (out.size() == count)
                break;
        }
        ++index;
    }
    return out;
}

// A weight field passes when, besides blanks, it holds only digits and at most one '.'
// (what is left once the first ',' and the first '.' are gone).
bool onlyDigitsBlanksAndOneDot(const Chars &field)
{
    int dots = 0;
    for (char16_t c : field) {
        if (c == u'.') {
            if (++dots > 1)
                return false;
        } else if (c != u' ' && !isDigit(c)) {
            return false;
        }
    }
    // An empty or blank field passes here; toNumber() is what turns it down.
    return true;
}

QChar systemDecimalPoint()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.at(0);
}

// A number in the system's format: surrounding blanks allowed, an optional sign, digits with
// one decimal separator, an optional exponent. No group separators.
bool toNumber(const char16_t *text, qsizetype size, double &value)
{
    qsizetype begin = 0;
    qsizetype end = size;
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    // Each character adds at most one byte to ascii, so this limit of 64 keeps the writes below
    // inside its 72 bytes.
    if (begin == end || end - begin > 64)
        return false;

    char ascii[72];
    qsizetype n = 0;
    QChar decimal;
    bool decimalKnown = false;
    bool digits = false;
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = text[i];
        if (isDigit(c)) {
            ascii[n++] = char(c);
            digits = true;
        } else if (c == u'-' || c == u'+') {
            const bool afterExponent = n > 0 && ascii[n - 1] == 'e';
            if (n != 0 && !afterExponent)
                return false;
            // std::from_chars accepts no leading '+', so that one is dropped; after an exponent
            // the sign is kept.
            if (c == u'-' || afterExponent)
                ascii[n++] = char(c);
        } else if (c == u'e' || c == u'E') {
            if (!digits)
                return false;
            ascii[n++] = 'e';
        } else {
            // The locale is asked only when something other than a digit, sign or exponent turns
            // up, and once per number.
            if (!decimalKnown) {
                decimal = systemDecimalPoint();
                decimalKnown = true;
            }
            if (c != decimal.unicode())
                return false;
            // std::from_chars reads '.' whatever the locale, so the system's separator is
            // translated.
            ascii[n++] = '.';
        }
    }
    if (!digits)
        return false;
    const auto result = std::from_chars(ascii, ascii + n, value);
    // The whole text must be consumed: "1.2.3" stops at the second dot and fails, as does a value
    // out of range for a double.
    return result.ec == std::errc() && result.ptr == ascii + n;
}

bool toNumber(const Chars &text, double &value)
{
    return toNumber(text.constData(), text.size(), value);
}

} // namespace

// Computes the divisor once per setting instead of once per frame: 2 decimals give 100, so the
// field "01250" reads as 12.5.
void TBalanca::setCasasDecimaisPeso(qint16 v)
{
    FCasasDecimaisPeso = v;
    FFatorDecimais = std::pow(10.0, v);
}

// Leaves the settings and vSeqPesagemAnterior alone, so a weighing number already seen does not
// count as new afterwards.
void TBalanca::NovaPesagem()
{
    FPeso = 0;
    FPesoEstavel = false;
    FPesoAnterior = 0;
    FPesoEstavelAnterior = false;
    FPesoAnteriorChecagem = 0;
    QuantidadeVezesPesoVerificado = 0;
    QuantidadeChecagemPeso = 0;
    FStringProcessada = false;
    FStringSerial.clear();
    FPesoLido = false;
}

bool TBalanca::DaVeredictoEstabilidade() const
{
    if (FUtilizaProtocoloPrt1 || FFormaEnvioPeso == 1)
        return true;
    if (FProtocoloCapturaPeso == 2)
        return FUtilizaEstabilizacaoBalanca == 1 || FQuantidadeVerificacoesPeso > 0;
    if (FUtilizaEstabilizacaoBalanca == 1)
        return !FCaracterPesoEstavel.isEmpty();
    return FQuantidadeVerificacoesPeso > 0;
}

// Changes neither FStringProcessada nor FPesoLido; the caller decides whether the frame counts as
// processed.
void TBalanca::rejeitar()
{
    FPeso = FPesoAnterior;
    FPesoEstavel = FPesoEstavelAnterior;
}

void TBalanca::processarString(const QVariant &stringBalanca)
{
    // The view passed on does not own its characters, so this string has to live until the call
    // returns.
    const QString text = stringBalanca.toString();
    processarString(QStringView(text));
}

void TBalanca::processarString(QStringView s)
{
    FStringProcessada = false;

    // Positions only make sense in a full frame: with a size of 10, 12 characters are cut to the
    // first 10 and 9 are rejected. A size of 0 turns the check off.
    const qsizetype b = FTamanhoBuffer;
    if (b > 0 && s.size() > b) {
        s = s.left(b);
    } else if (b > 0 && s.size() < b) {
        rejeitar();
        return;
    }

    if (FFormaEnvioPeso == 1) {
        // Has to run before the weight is read, because it also moves FPosicaoInicioPeso. The
        // frame that brings a new number only resets the state; the weight is taken from a later
        // frame with the same number.
        const double seq = LerSequenciaPesagem(s);
        if (seq != vSeqPesagemAnterior) {
            // A new weighing: the scale sends its weight only once it has settled.
            FPesoAnterior = FPeso;
            FPesoEstavel = true;
            FPeso = 0;
            FPesoLido = false;
            QuantidadeVezesPesoVerificado = 0;
            FStringProcessada = true;
            vSeqPesagemAnterior = seq;
            return;
        }
    }

    if (FProtocoloCapturaPeso == 2) {
        // A scratch copy used only to check the form; LerPesoTruTest() decodes s itself. "[U12.5]"
        // shrinks to "U125" and passes, while "12U5" fails because a 'U' may only come first.
        Chars t(s.utf16(), s.utf16() + s.size());
        removeFirst(t, u'[');
        removeFirst(t, u']');
        if (count(t, u'[') || count(t, u']')) {
            rejeitar();
            return;
        }
        removeFirst(t, u'.');
        if (count(t, u'.')) {
            rejeitar();
            return;
        }
        for (qsizetype i = 1; i < t.size(); ++i) {
            if (t[i] == u'U') {
                rejeitar();
                return;
            }
        }
        removeFirst(t, u'U');
        if (count(t, u'U')) {
            rejeitar();
            return;
        }
        // From here a frame without a readable number still counts as processed; only the wait for
        // equal frames below clears the flag again.
        FStringProcessada = true;

        double peso = 0;
        if (!LerPesoTruTest(s, peso)) {
            rejeitar();
            return;
        }
        FPeso = peso;

        // Only a value seen in three consecutive frames is reported.
        if (FPeso == FPesoAnteriorChecagem)
            ++QuantidadeChecagemPeso;
        else
            QuantidadeChecagemPeso = 0;
        // Holds the last decoded value even when unconfirmed, unlike FPesoAnterior, which holds
        // the weight reported before this frame.
        FPesoAnteriorChecagem = FPeso;
        // After a reported 10.0, three frames of 12.5 give the counts 0, 1 and 2: the first two
        // still report 10.0, the third 12.5.
        if (QuantidadeChecagemPeso >= 2) {
            FStringProcessada = true;
            FPesoLido = true;
        } else {
            FPeso = FPesoAnterior;
            FPesoEstavelAnterior = FPesoEstavel;
            FStringProcessada = false;
        }
        return;
    }

    double peso = 0;
    if (!LerPesoPosicional(s, peso)) {
        // A field that is no weight tells nothing about the scale: the last reading and its
        // stability stand, and it does not count as one more equal reading.
        rejeitar();
        FStringProcessada = true;
        return;
    }
    FPeso = peso;
    // Counts repeats, not readings: with 2 verifications required, 350 is stable at its third
    // frame in a row (0, 1, 2).
    if (FPeso == FPesoAnterior)
        ++QuantidadeVezesPesoVerificado;
    else
        QuantidadeVezesPesoVerificado = 0;

    if (FFormaEnvioPeso == 1)
        FPesoEstavel = true;
    else if (FUtilizaEstabilizacaoBalanca == 1
             && LerCaracterEstabilizacao(s) == FCaracterPesoEstavel)
        FPesoEstavel = true;
    else if (FUtilizaEstabilizacaoBalanca == 0
             && QuantidadeVezesPesoVerificado >= FQuantidadeVerificacoesPeso)
        FPesoEstavel = true;
    else
        FPesoEstavel = false;
    // With no repeats required, the comparison above would hold for a first reading too, so this
    // combination gives no stable weight.
    if (FQuantidadeVerificacoesPeso == 0 && FUtilizaEstabilizacaoBalanca == 0)
        FPesoEstavel = false;
    if (FUtilizaProtocoloPrt1)
        FPesoEstavel = true;

    // Saved only once a frame is accepted, and after the comparison above, which needs the earlier
    // weight.
    FPesoAnterior = FPeso;
    FPesoEstavelAnterior = FPesoEstavel;
    FStringProcessada = true;
    FPesoLido = true;
}

// The position is 1-based and counts line breaks, unlike the weight's position. One outside the
// frame gives an empty text.
QString TBalanca::LerCaracterEstabilizacao(QStringView s) const
{
    const qsizetype pos = FPosicaoCaracterEstabilizacao;
    if (pos < 1 || pos > s.size())
        return QString();
    return s.mid(pos - 1, 1).toString();
}

// Separators are dropped and the configured decimals set the scale: with 2 decimals, "12,50"
// becomes 1250 and then 12.5. On failure peso is left untouched.
bool TBalanca::LerPesoPosicional(QStringView s, double &peso) const
{
    Chars f = copyWithoutLineBreaks(s, FPosicaoInicioPeso, FTamanhoPeso);
    removeFirst(f, u',');
    removeFirst(f, u'.');
    if (!onlyDigitsBlanksAndOneDot(f))
        return false;
    double value = 0;
    if (!toNumber(f, value))
        return false;
    peso = value / FatorDecimais();
    return true;
}

// The number runs up to the first blank, and the weight starts right after it: from position 1,
// "12 00350" gives length 3 and weight position 4. Both fields are overwritten on each call. An
// unreadable number returns the previous one, which the caller takes as no new weighing.
double TBalanca::LerSequenciaPesagem(QStringView s)
{
    const Chars rest = copyWithoutLineBreaks(s, FPosicaoInicioIndicadorPesagem, s.size() + 1);
    qint16 tamanho = 0;
    // The bound keeps i + 1 within qint16.
    for (qsizetype i = 0; i < rest.size() && i < 32767; ++i) {
        if (rest[i] == u' ') {
            tamanho = qint16(i + 1);
            break;
        }
    }
    FTamanhoIndicadorPesagem = tamanho;
    FPosicaoInicioPeso = qint16(FPosicaoInicioIndicadorPesagem + tamanho);

    Chars f = copyWithoutLineBreaks(s, FPosicaoInicioIndicadorPesagem, tamanho);
    removeFirst(f, u',');
    removeFirst(f, u'.');
    if (!onlyDigitsBlanksAndOneDot(f))
        return vSeqPesagemAnterior;
    double value = 0;
    if (!toNumber(f, value))
        return vSeqPesagemAnterior;
    return value;
}

bool TBalanca::LerPesoTruTest(QStringView s, double &peso)
{
    Chars t = copyWithoutLineBreaks(s, 1, s.size() + 1);
    removeFirst(t, u'[');
    removeFirst(t, u']');
    const char16_t decimal = systemDecimalPoint().unicode();
    for (char16_t &c : t) {
        if (c == u'.')
            c = decimal;
    }
    if (t.isEmpty())
        return false; // nothing to read: the caller rejects the frame

    // A leading digit or '-' marks a settled weight; 'U' or anything else does not. The repeat
    // checks below can only withdraw this verdict.
    FPesoEstavel = t[0] == u'-' || isDigit(t[0]);
    if (t[0] == u'U')
        t.remove(0);

    double value = 0;
    if (!toNumber(t, value))
        return false; // no number: rejected like any other unreadable frame
    if (value == FPesoAnterior)
        ++QuantidadeVezesPesoVerificado;
    else
        QuantidadeVezesPesoVerificado = 0;
    if (FUtilizaEstabilizacaoBalanca == 0
        && QuantidadeVezesPesoVerificado < FQuantidadeVerificacoesPeso)
        FPesoEstavel = false;
    if (FQuantidadeVerificacoesPeso == 0 && FUtilizaEstabilizacaoBalanca == 0)
        FPesoEstavel = false;
    // FPeso still holds the weight reported so far, since the caller assigns the new one after
    // this returns; it becomes the fallback while the new value is unconfirmed.
    FPesoAnterior = FPeso;
    peso = value;
    return true;
}

// Returns at most one frame per call; anything after it waits in FStringSerial for the next call.
QString TBalanca::geraStringLeitura(const QString &str)
{
    try {
        const qsizetype b = FTamanhoBuffer > 0 ? FTamanhoBuffer : 25;
        FStringSerial.append(str);
        if (FStringSerial.size() < b)
            return QString();

        qsizetype p = 0; // 1-based, 0 = none
        for (qsizetype i = 0; i < FStringSerial.size(); ++i) {
            if (FStringSerial.at(i).unicode() == FCaracterInicioString) {
                p = i + 1;
                break;
            }
        }

        QString result;
        if (p > 0) {
            // p is also the 0-based index just after the start character. With b = 5 and the start
            // character at index 1, the frame is indexes 2 to 6, and 7 characters are then
            // removed.
            const QString frame = FStringSerial.mid(p, b);
            if (frame.size() == b) {
                result = frame;
                FStringSerial.remove(0, p + b);
            } else {
                // Incomplete frame: keep it, starting at its start character.
                FStringSerial.remove(0, p - 1);
            }
        }
        // Keeps the newest characters, so a stream without a start character cannot grow the
        // buffer without limit.
        if (FStringSerial.size() > TamanhoMaximoStringSerial)
            FStringSerial = FStringSerial.right(TamanhoMaximoStringSerial);
        return result;
    } catch (...) {
        FStringSerial.clear();
        return QString();
    }
}
