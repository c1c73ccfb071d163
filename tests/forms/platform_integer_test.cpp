/*
 * Checks StrToInt and IntToStr: which texts are accepted as a 32-bit signed integer, which are
 * refused and with what message, and how values are written. Each slot ending in _data fills a
 * table and its namesake runs once per row, so a new case needs only a new row. The writing test
 * also reads its output back, which ties the two functions together.
 */
#include "forms/platform_integer.h"
#include "forms/exception.h"

#include <QtTest>

#include <cstdint>
#include <limits>

using forms::EConvertError;
using forms::IntToStr;
using forms::StrToInt;

class IntegerTextTest : public QObject {
    Q_OBJECT

private slots:
    void convertsAcceptedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << "150" << 150;
        // Spaces are skipped in front only; the same space after the digits is refused in the
        // other table.
        QTest::newRow("leading spaces") << "   42" << 42;
        QTest::newRow("plus sign") << "+7" << 7;
        QTest::newRow("minus sign") << "-12" << -12;
        QTest::newRow("spaces then sign") << "  -5" << -5;
        // Fifteen digits, more than any int needs, so overflow must be judged by value and not by
        // length.
        QTest::newRow("leading zeros") << "000000000000012" << 12;
        QTest::newRow("largest") << "2147483647" << std::numeric_limits<int>::max();
        QTest::newRow("smallest") << "-2147483648" << std::numeric_limits<int>::min();
        QTest::newRow("dollar hex") << "$1F" << 31;
        QTest::newRow("mixed case hex") << "$fF" << 255;
        QTest::newRow("x hex") << "x10" << 16;
        QTest::newRow("X hex") << "X10" << 16;
        QTest::newRow("0x hex") << "0x10" << 16;
        QTest::newRow("0X hex") << "0X7fffffff" << std::numeric_limits<int>::max();
        // Hexadecimal text may fill all 32 bits and is taken as a two's complement pattern, so
        // this is -1, whereas decimal text must stay within the signed range.
        QTest::newRow("all bits") << "$FFFFFFFF" << -1;
        QTest::newRow("top bit") << "$80000000" << std::numeric_limits<int>::min();
        QTest::newRow("spaces then hex") << " $A" << 10;
    }

    void convertsAcceptedText()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(StrToInt(text), expected);
    }

    void rejectsOtherText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("only spaces") << "   ";
        QTest::newRow("lone minus") << "-";
        QTest::newRow("lone plus") << "+";
        QTest::newRow("trailing space") << "12 ";
        QTest::newRow("tab in front") << "\t12";
        QTest::newRow("letters") << "abc";
        QTest::newRow("digits then letter") << "12a";
        QTest::newRow("exponent") << "1e3";
        QTest::newRow("decimal point") << "1.5";
        // One past the largest int; the next row is one below the smallest.
        QTest::newRow("above range") << "2147483648";
        QTest::newRow("below range") << "-2147483649";
        QTest::newRow("huge") << "99999999999999999999999";
        // A sign is allowed before decimal digits but not before a hexadecimal prefix.
        QTest::newRow("minus dollar") << "-$1F";
        QTest::newRow("plus hex") << "+x1";
        QTest::newRow("lone dollar") << "$";
        QTest::newRow("bare 0x") << "0x";
        // Needs a 33rd bit, so it is refused and not cut down to zero.
        QTest::newRow("hex above 32 bits") << "$100000000";
        QTest::newRow("hex bad digit") << "$1G";
        QTest::newRow("double sign") << "--1";
        // Unicode classes this and the next one as decimal digits, so a test such as
        // QChar::isDigit would let them through; only 0 to 9 count.
        QTest::newRow("non-ASCII digit") << QString::fromUtf8("\u0663");
        QTest::newRow("full-width digit") << QString::fromUtf8("\uFF11");
        // Text past a NUL still counts, and belongs in the message whole.
        QTest::newRow("digits then NUL") << QStringLiteral("12") + QChar(u'\0');
        QTest::newRow("NUL then digits") << QChar(u'\0') + QStringLiteral("12");
        // Half of a surrogate pair is not a character by itself, yet the message must still carry
        // it unchanged.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("1");
    }

    void rejectsOtherText()
    {
        QFETCH(QString, text);
        try {
            StrToInt(text);
            QFAIL("accepted text that is not an integer");
        } catch (const EConvertError& error) {
            QCOMPARE(error.Message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }

    void messageHoldsTextWithPercentSigns()
    {
        try {
            // The refused text looks like format placeholders, so building the message with a
            // second formatting pass would alter it.
            StrToInt(QStringLiteral("%1 %s"));
            QFAIL("accepted text that is not an integer");
        } catch (const EConvertError& error) {
            QCOMPARE(error.Message(), QStringLiteral("'%1 %s' is not a valid integer value"));
        }
    }

    void writesPlainSignedDecimal_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0 << "0";
        QTest::newRow("thousands") << 1234567 << "1234567";
        QTest::newRow("negative") << -42 << "-42";
        // This value has no positive counterpart in an int, so negating it before writing the
        // digits would overflow.
        QTest::newRow("smallest") << std::numeric_limits<int>::min() << "-2147483648";
    }

    void writesPlainSignedDecimal()
    {
        QFETCH(int, value);
        QFETCH(QString, expected);
        QCOMPARE(IntToStr(value), expected);
        QCOMPARE(StrToInt(IntToStr(value)), value);
    }
};

QTEST_GUILESS_MAIN(IntegerTextTest)
#include "platform_integer_test.moc"
