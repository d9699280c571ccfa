/*
 * Bridges C callers to the Sintegra record builder and the document validators. Each record export
 * but Registro90 passes its short strings, in argument order, to the local registro helper, which
 * turns them into Qt text, calls sintegra::registro and writes the line or the refusal into the
 * caller's buffer. The checks run inside verifica, which reduces the outcome, an exception
 * included, to 1 or 0. The line counts are kept behind the sintegra functions, so a file takes
 * Inicia_SIntegra first, then its records, then Registro90 for the totals.
 */
#include "backoffice/sintegra/SIntegra32Dll.h"

#include "backoffice/sintegra/RegistrosSintegra.h"
#include "common/documentos/ValidaDocumento.h"

#include <QString>
#include <QStringList>

#include <cstring>
#include <initializer_list>

using namespace dolvero;

namespace {

// A short string as text; a null pointer is an empty text.
QString texto(const ShortString *valor)
{
    if (!valor)
        return QString();
    // The length byte is unsigned, so it cannot become the negative size that fromLatin1 takes as
    // "read up to a null". The characters begin one byte later: 3, 'A', 'B', 'C' gives "ABC", and
    // whatever follows in the buffer is not read.
    return QString::fromLatin1(reinterpret_cast<const char *>(valor + 1), valor[0]);
}

// A null-terminated text; a null pointer is an empty text.
QString texto(const char *valor)
{
    return valor ? QString::fromLatin1(valor) : QString();
}

// The result into the caller's 256 bytes, cut to 255 characters. Every
// character comes from the Latin-1 values or the Latin-1 messages.
void grava(ShortString *resultado, const QString &linha)
{
    if (!resultado)
        return;
    // The cut comes before the conversion so that the size fits the single length byte: a message
    // of 300 characters leaves 255 bytes.
    const QByteArray bytes = linha.left(255).toLatin1();
    resultado[0] = static_cast<ShortString>(bytes.size());
    // No terminator is written and the bytes past the length keep their old contents, so the
    // caller must go by byte 0. A line of 126 characters sets it to 126 and fills bytes 1 to 126.
    std::memcpy(resultado + 1, bytes.constData(), std::size_t(bytes.size()));
}

// No exception leaves the library.
void registro(ShortString *resultado, const char *nome, std::initializer_list<const ShortString *> valores)
{
    try {
        QStringList lista;
        // A null pointer still adds an empty entry, so the values after it keep their positions in
        // the list.
        for (const ShortString *v : valores)
            lista << texto(v);
        grava(resultado, sintegra::registro(nome, lista));
    } catch (...) {
        // The failure takes the form of any other refusal, so the caller needs no second test: for
        // record 50 it reads "-99 Falha ao gerar o registro 50!!!".
        grava(resultado, sintegra::recusa(sintegra::Recusa::FalhaInterna,
                                          QStringLiteral("Falha ao gerar o registro %1!!!").arg(QLatin1String(nome))));
    }
}

// Runs a check at once and folds its answer into the byte the exports return. A check that throws
// gives 0, the same as a value that is not valid.
template <class Verificacao>
unsigned char verifica(Verificacao &&verificacao) noexcept
{
    try {
        return verificacao() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// An empty text fails, since the loop alone would let it pass. Signs, blanks and separators fail
// as well, so callers strip what they tolerate first.
bool somenteDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar c : texto) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

extern "C" {

unsigned char Verifica_InscEst(const char *inscricao, const char *uf)
{
    return verifica([&] {
        const QString ie = texto(inscricao).trimmed();
        // The empty test comes first, so a blank or null registration passes whatever the state
        // is, and the validator is not asked.
        return ie.isEmpty() || documentos::validaInscricaoEstadual(ie, texto(uf).trimmed()).valido();
    });
}

unsigned char Verifica_CNPJ(const ShortString *cnpj)
{
    // Unlike the registration, the text goes to the validator untrimmed, and so do the CPF and the
    // UF below.
    return verifica([&] { return documentos::validaCNPJ(texto(cnpj)).valido(); });
}

unsigned char Verifica_CPF(const ShortString *cpf)
{
    return verifica([&] { return documentos::validaCPF(texto(cpf)).valido(); });
}

unsigned char Verifica_UF(const ShortString *uf)
{
    return verifica([&] { return documentos::validaUF(texto(uf)).valido(); });
}

unsigned char Verifica_CEP(const ShortString *cep)
{
    return verifica([&] {
        QString digitos = texto(cep).trimmed();
        // The size test guards the index. "01310-100" has 9 characters with the hyphen at index 5
        // and becomes "01310100"; a hyphen anywhere else stays and fails the digit test.
        if (digitos.size() == 9 && digitos[5] == u'-')
            digitos.remove(5, 1);
        return digitos.size() == 8 && somenteDigitos(digitos);
    });
}

unsigned char Verifica_CST(const ShortString *cst)
{
    return verifica([&] {
        static const QStringList codigos{QStringLiteral("00"), QStringLiteral("10"), QStringLiteral("20"),
                                         QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("41"),
                                         QStringLiteral("50"), QStringLiteral("51"), QStringLiteral("60"),
                                         QStringLiteral("70"), QStringLiteral("90")};
        const QString valor = texto(cst).trimmed();
        // The size test comes first, so valor[0] is not read from an empty text. "060" passes as
        // origin 0 and code 60, while "960" fails on the origin and "061" on the code.
        return valor.size() == 3 && somenteDigitos(valor) && valor[0] <= u'8' && codigos.contains(valor.mid(1));
    });
}

unsigned char Verifica_Modelo(const ShortString *modelo)
{
    return verifica([&] {
        static const QStringList modelos{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("04"),
                                         QStringLiteral("55")};
        // The whole trimmed text must match, so "1" is not taken for "01".
        return modelos.contains(texto(modelo).trimmed());
    });
}

void Inicia_SIntegra()
{
    // Without this call the lines of the previous file would still be in the type-90 totals of the
    // next one.
    sintegra::inicia();
}

// Changes no state: the counts stay as they are until the next Inicia_SIntegra.
void Finaliza_SIntegra()
{
}

// The type-90 lines repeat the CNPJ and registration of this record, so it must be written before
// Registro90 is asked for. C linkage keeps the argument count out of the symbol name, so a caller
// built with another count would still link; the number and order of the values must be kept equal
// on both sides, here and in the record exports below.
void Registro10(ShortString *resultado, const ShortString *v1, const ShortString *v2, const ShortString *v3, const ShortString *v4, const ShortString *v5, const ShortString *v6, const ShortString *v7, const ShortString *v8, const ShortString *v9, const ShortString *v10, const ShortString *v11)
{
    registro(resultado, "10", {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11});
}

void Registro11(ShortString *resultado, const ShortString *v1, const ShortString *v2, const ShortString *v3, const ShortString *v4, const ShortString *v5, const ShortString *v6, const ShortString *v7)
{
    registro(resultado, "11", {v1, v2, v3, v4, v5, v6, v7});
}

void Registro50(ShortString *resultado, const ShortString *v1, const ShortString *v2, const ShortString *v3, const ShortString *v4, const ShortString *v5, const ShortString *v6, const ShortString *v7, const ShortString *v8, const ShortString *v9, const ShortString *v10, const ShortString *v11, const ShortString *v12, const ShortString *v13, const ShortString *v14, const ShortString *v15, const ShortString *v16)
{
    registro(resultado, "50", {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14, v15, v16});
}

void Registro53(ShortString *resultado, const ShortString *v1, const ShortString *v2, const ShortString *v3, const ShortString *v4, const ShortString *v5, const ShortString *v6, const ShortString *v7, const ShortString *v8, const ShortString *v9, const ShortString *v10, const ShortString *v11, const ShortString *v12, const ShortString *v13, const ShortString *v14)
{
    registro(resultado, "53", {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14});
}

void Registro54(ShortString *resultado, const ShortString *v1, const ShortString *v2, const ShortString *v3, const ShortString *v4, const ShortString *v5, const ShortString *v6, const ShortString *v7, const ShortString *v8, const ShortString *v9, const ShortString *v10, const ShortString *v11, const ShortString *v12, const ShortString *v13, const ShortString *v14, const ShortString *v15)
{
    registro(resultado, "54", {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14, v15});
}

// The subtype travels only in the name passed on. The five 60 exports are separate records but
// share one type-90 count, under 60.
void Registro60M(ShortString *resultado, const ShortString *v1, const ShortString *v2, const ShortString *v3, const ShortString *v4, const ShortString *v5, const ShortString *v6, const ShortString *v7, const ShortString *v8, const ShortString *v9, const ShortString *v10)
{
    registro(resultado, "60M", {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10});
}

void Registro60A(ShortString *resultado, const ShortString *v1, const ShortString *v2, const ShortString *v3, const ShortString *v4)
{
    registro(resultado, "60A", {v1, v2, v3, v4});
}

void Registro60D(ShortString *resultado, const ShortString *v1, const ShortString *v2, const ShortString *v3, const ShortString *v4, const ShortString *v5, const ShortString *v6, const ShortString *v7, const ShortString *v8)
{
    registro(resultado, "60D", {v1, v2, v3, v4, v5, v6, v7, v8});
}

void Registro60I(ShortString *resultado, const ShortString *v1, const ShortString *v2, const ShortString *v3, const ShortString *v4, const ShortString *v5, const ShortString *v6, const ShortString *v7, const ShortString *v8, const ShortString *v9, const ShortString *v10, const ShortString *v11)
{
    registro(resultado, "60I", {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11});
}

void Registro60R(ShortString *resultado, const ShortString *v1, const ShortString *v2, const ShortString *v3, const ShortString *v4, const ShortString *v5, const ShortString *v6)
{
    registro(resultado, "60R", {v1, v2, v3, v4, v5, v6});
}

void Registro61(ShortString *resultado, const ShortString *v1, const ShortString *v2, const ShortString *v3, const ShortString *v4, const ShortString *v5, const ShortString *v6, const ShortString *v7, const ShortString *v8, const ShortString *v9, const ShortString *v10, const ShortString *v11, const ShortString *v12, const ShortString *v13, const ShortString *v14, const ShortString *v15)
{
    registro(resultado, "61", {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14, v15});
}

// Counted under 61 together with Registro61: one line of each gives a single pair with the count
// 2.
void Registro61R(ShortString *resultado, const ShortString *v1, const ShortString *v2, const ShortString *v3, const ShortString *v4, const ShortString *v5, const ShortString *v6)
{
    registro(resultado, "61R", {v1, v2, v3, v4, v5, v6});
}

void Registro74(ShortString *resultado, const ShortString *v1, const ShortString *v2, const ShortString *v3, const ShortString *v4, const ShortString *v5, const ShortString *v6, const ShortString *v7, const ShortString *v8)
{
    registro(resultado, "74", {v1, v2, v3, v4, v5, v6, v7, v8});
}

void Registro75(ShortString *resultado, const ShortString *v1, const ShortString *v2, const ShortString *v3, const ShortString *v4, const ShortString *v5, const ShortString *v6, const ShortString *v7, const ShortString *v8, const ShortString *v9, const ShortString *v10)
{
    registro(resultado, "75", {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10});
}

// The state suffix belongs to the name: the MG records take two values and the MS ones three.
void Registro88SME_MG(ShortString *resultado, const ShortString *v1, const ShortString *v2)
{
    registro(resultado, "88SME_MG", {v1, v2});
}

void Registro88SMS_MG(ShortString *resultado, const ShortString *v1, const ShortString *v2)
{
    registro(resultado, "88SMS_MG", {v1, v2});
}

void Registro88SME_MS(ShortString *resultado, const ShortString *v1, const ShortString *v2, const ShortString *v3)
{
    registro(resultado, "88SME_MS", {v1, v2, v3});
}

void Registro88SMS_MS(ShortString *resultado, const ShortString *v1, const ShortString *v2, const ShortString *v3)
{
    registro(resultado, "88SMS_MS", {v1, v2, v3});
}

// The caller asks for 0, 1 and so on until the refusal "-09" marks the end, and only after the
// last other record, since later lines would be missing from the totals. The exports above can add
// eight counted types (50, 53, 54, 60, 61, 74, 75, 88), which with the pair 99 make the nine that
// one line holds.
void Registro90(ShortString *resultado, std::int32_t indice)
{
    try {
        grava(resultado, sintegra::registro90(indice));
    } catch (...) {
        grava(resultado, sintegra::recusa(sintegra::Recusa::FalhaInterna,
                                          QStringLiteral("Falha ao gerar o registro 90!!!")));
    }
}

} // extern "C"
