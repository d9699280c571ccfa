/*
 * Loads a shared library at run time and calls its exports by name, turning each QString into a
 * length-prefixed Latin-1 buffer and the answer back into a QString. The record functions other
 * than Registro90 go through registro and registroCom; the single-value checks go through
 * verifica. Verifica_InscEst and Registro90 make their own calls because their exports take other
 * argument types. All of them depend on the handle that CarregaDllSintegra sets and
 * LiberaDllSintegra clears: without it a check is false, a record is a refusal text, and
 * Inicia_SIntegra and Finaliza_SIntegra do nothing.
 */
#include "backoffice/sintegra/UFuncoesSintegra.h"

#include "common/configuracao/ProgramPaths.h"
#include "common/texto/Latin1.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

#include <dlfcn.h>

namespace dolvero::retaguarda {

namespace {

// The library while a load holds it; the loads not yet freed.
void *biblioteca = nullptr;
// Each successful load must be matched by one LiberaDllSintegra. After two loads and one free the
// count is 1 and the handle stays usable; the second free brings it to 0 and clears the handle.
int cargas = 0;

// A value as the library takes it: its length in byte 0, its Latin-1 characters after it.
using Curta = std::array<unsigned char, 256>;

// Why a value cannot cross: too long, or a character Latin-1 cannot hold.
enum class Recusado { Nada, Longo, ForaDoLatin1 };

// The value into the short string, written in place (a record's values
// cross once per line of a file: nothing is allocated on the way).
Recusado copiaCurta(const QString &valor, Curta &c)
{
    // Read as UTF-16 units: a character outside the basic plane is two surrogates, both above
    // 0xFF, so it is refused like any other that Latin-1 lacks.
    const char16_t *origem = reinterpret_cast<const char16_t *>(valor.constData());
    // Byte 0 cannot count past 255, and the array has exactly 255 places after it. A long value is
    // still scanned, so that a bad character is reported before the length: 300 plain letters give
    // Longo, the same letters with one "€" give ForaDoLatin1.
    if (valor.size() > 255) {
        const bool latin1 = std::all_of(origem, origem + valor.size(), [](char16_t c) { return c <= 0xFF; });
        return latin1 ? Recusado::Longo : Recusado::ForaDoLatin1;
    }
    for (qsizetype i = 0; i < valor.size(); ++i) {
        if (origem[i] > 0xFF)
            return Recusado::ForaDoLatin1;
        // Latin-1 is the first 256 code points of Unicode, so the low byte is the character
        // itself: "ç" (U+00E7) becomes 0xE7. The shift by one keeps byte 0 for the length.
        c[std::size_t(i) + 1] = static_cast<unsigned char>(origem[i]);
    }
    // Bytes past the length keep whatever they held: "SP" writes 2, 'S' and 'P' and leaves the
    // other 253 untouched. On a refusal the length is not written at all, so the buffer must not
    // be used then.
    c[0] = static_cast<unsigned char>(valor.size());
    return Recusado::Nada;
}

// For the checks, which answer false whatever the reason a value cannot cross.
std::optional<Curta> curta(const QString &valor)
{
    Curta c;
    if (copiaCurta(valor, c) != Recusado::Nada)
        return std::nullopt;
    return c;
}

// Byte 0 alone decides how much is read, so a length of 0 gives an empty text and a zero byte
// inside the characters does not end it.
QString texto(const Curta &c)
{
    return QString::fromLatin1(reinterpret_cast<const char *>(c.data() + 1), c[0]);
}

// The export of the loaded library, or null.
template <class Funcao>
Funcao exportacao(const char *nome)
{
    // On Linux a null handle is RTLD_DEFAULT, which makes dlsym search the whole program instead
    // of failing, so the null case has to end here.
    if (!biblioteca)
        return nullptr;
    void *simbolo = dlsym(biblioteca, nome);
    Funcao funcao = nullptr;
    // dlsym returns an object pointer; copying its bytes avoids a cast to a function pointer that
    // C++ supports only conditionally, and needs both to have the same size. The signature in
    // Funcao is taken on faith: neither compiler nor loader compares it with the export.
    static_assert(sizeof funcao == sizeof simbolo);
    std::memcpy(&funcao, &simbolo, sizeof funcao);
    return funcao;
}

// A refusal of the binding, in the library's form: "-", two digits, a blank, the message.
QString recusa(int codigo, const QString &mensagem)
{
    // Code 7 gives "-07 " and code 10 gives "-10 ", a prefix of four characters, so the message
    // starts at the fifth, where callers cut it.
    return u'-' + QString::number(codigo).rightJustified(2, u'0') + u' ' + mensagem;
}

// The codes of the refusals made on this side: a value that cannot be converted, and a library or
// export that is absent. More than two digits would push the message past the fifth character.
constexpr int ValorRecusado = 7;
constexpr int SemFuncao = 10;

// exportacao returns null for both causes, so the handle is looked at again to tell an unloaded
// library from a missing export.
QString semFuncao(const char *nome)
{
    if (!biblioteca)
        return recusa(SemFuncao, QStringLiteral("A biblioteca do SINTEGRA não está carregada (%1)!!!")
                                     .arg(QLatin1String(nome)));
    return recusa(SemFuncao,
                  QStringLiteral("A biblioteca do SINTEGRA não tem a função %1!!!").arg(QLatin1String(nome)));
}

// One pointer argument for each index.
template <std::size_t>
using Argumento = const unsigned char *;

// Argumento<I> ignores its index and only repeats the pointer type. For three values the call
// expands to funcao(resultado, v0, v1, v2), with the result buffer as the first argument.
template <std::size_t... I>
void chama(void (*funcao)(unsigned char *, Argumento<I>...),
           unsigned char *resultado, const std::array<Curta, sizeof...(I)> &valores, std::index_sequence<I...>)
{
    funcao(resultado, valores[I].data()...);
}

// The texts are pointers to the caller's own strings, valid for the length of the call. Every
// value is converted before the export is looked up, so a bad value is reported even when no
// library is loaded.
template <std::size_t... I>
QString registroCom(const char *nome, const std::array<const QString *, sizeof...(I)> &textos,
                 std::index_sequence<I...> indices)
{
    constexpr std::size_t n = sizeof...(I);
    std::array<Curta, n> valores; // each written up to its length
    for (std::size_t i = 0; i < n; ++i) {
        const Recusado recusado = copiaCurta(*textos[i], valores[i]);
        if (recusado != Recusado::Nada) {
            const QString motivo = recusado == Recusado::Longo ? QStringLiteral("tem mais de 255 caracteres")
                                                               : QStringLiteral("tem um caractere fora do Latin-1");
            // The first bad value ends the call, named by its position counted from 1: index 2 in
            // the array is shown as value 3.
            return recusa(ValorRecusado,
                          QStringLiteral("%1: o valor %2 %3!!!").arg(QLatin1String(nome)).arg(i + 1).arg(motivo));
        }
    }
    using Funcao = void (*)(unsigned char *, Argumento<I>...);
    const Funcao funcao = exportacao<Funcao>(nome);
    if (!funcao)
        return semFuncao(nome);
    Curta resultado;
    // The buffer starts uninitialised; a zero length makes an export that writes nothing yield an
    // empty text instead of stray bytes.
    resultado[0] = 0;
    chama(funcao, resultado.data(), valores, indices);
    return texto(resultado);
}

// The record of the export, its values in order.
template <class... Valores>
QString registro(const char *nome, const Valores &...valores)
{
    // The number of values also fixes the signature the export is called with. Adding, dropping or
    // swapping one in a caller still compiles, so each list must match the export's own arguments
    // in count and order.
    return registroCom(nome, std::array<const QString *, sizeof...(Valores)>{&valores...},
                    std::make_index_sequence<sizeof...(Valores)>{});
}

// False covers a value that cannot cross, a missing library or export, and the library's own
// "invalid"; callers cannot tell them apart.
bool verifica(const char *nome, const QString &valor)
{
    const std::optional<Curta> c = curta(valor);
    const auto funcao = exportacao<unsigned char (*)(const unsigned char *)>(nome);
    // The order of the tests matters: c is dereferenced and funcao called only after both are
    // known to be there.
    return c && funcao && funcao(c->data()) != 0;
}

} // namespace

bool CarregaDllSintegra(const QString &pastaPrograma)
{
    const QString caminho = QDir(pastaPrograma).filePath(SintegraLibraryName);
    // RTLD_NOW resolves the library's symbols at once, so an unmet dependency fails here and not
    // in the middle of a record. RTLD_LOCAL keeps its names from being used to resolve other
    // libraries.
    void *carregada = dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!carregada)
        return false;
    // A failed load has returned by now, leaving the handle and count of an earlier one intact.
    // Loading the same file again yields the same handle, so the assignment loses nothing.
    biblioteca = carregada;
    ++cargas;
    return true;
}

void LiberaDllSintegra() noexcept
{
    // A free with no load left is ignored, which keeps the count from going below zero.
    if (!biblioteca)
        return;
    // dlopen counts its opens too, so each load is given back with its own dlclose; the handle is
    // forgotten only with the last one.
    dlclose(biblioteca);
    if (--cargas == 0)
        biblioteca = nullptr;
}

bool SintegraCarregada()
{
    return biblioteca != nullptr;
}

// This export takes zero-terminated strings, not the length-prefixed form, so the 255-character
// limit of copiaCurta does not apply here.
bool Verifica_InscEst(const QString &inscricao, const QString &uf)
{
    const std::optional<QByteArray> ie = encodeLatin1(inscricao);
    const std::optional<QByteArray> estado = encodeLatin1(uf);
    const auto funcao = exportacao<unsigned char (*)(const char *, const char *)>("Verifica_InscEst");
    if (!ie || !estado || !funcao)
        return false;
    // An empty state is passed as null just like an empty registration. The pointers belong to ie
    // and estado, which live until the call has returned.
    return funcao(ie->isEmpty() ? nullptr : ie->constData(), estado->isEmpty() ? nullptr : estado->constData()) != 0;
}

bool Verifica_CNPJ(const QString &cnpj)
{
    return verifica("Verifica_CNPJ", cnpj);
}

bool Verifica_CPF(const QString &cpf)
{
    return verifica("Verifica_CPF", cpf);
}

bool Verifica_UF(const QString &uf)
{
    return verifica("Verifica_UF", uf);
}

bool Verifica_CEP(const QString &cep)
{
    return verifica("Verifica_CEP", cep);
}

bool Verifica_CST(const QString &cst)
{
    return verifica("Verifica_CST", cst);
}

bool Verifica_Modelo(const QString &modelo)
{
    return verifica("Verifica_Modelo", modelo);
}

// Does nothing, and reports nothing, when the library or the export is absent; the refusal shows
// up only in the records asked for afterwards.
void Inicia_SIntegra()
{
    if (const auto funcao = exportacao<void (*)()>("Inicia_SIntegra"))
        funcao();
}

void Finaliza_SIntegra()
{
    if (const auto funcao = exportacao<void (*)()>("Finaliza_SIntegra"))
        funcao();
}

// Refusals number the values in this parameter order: a fax that is too long reads "Registro10: o
// valor 6 tem mais de 255 caracteres!!!".
QString Registro10(const QString &cnpj, const QString &inscricao, const QString &razaoSocial,
                   const QString &municipio, const QString &uf, const QString &fax, const QString &dataInicial,
                   const QString &dataFinal, const QString &codigoConvenio, const QString &naturezaOperacoes,
                   const QString &finalidade)
{
    return registro("Registro10", cnpj, inscricao, razaoSocial, municipio, uf, fax, dataInicial, dataFinal,
                    codigoConvenio, naturezaOperacoes, finalidade);
}

QString Registro11(const QString &logradouro, const QString &numero, const QString &complemento,
                   const QString &bairro, const QString &cep, const QString &contato, const QString &telefone)
{
    return registro("Registro11", logradouro, numero, complemento, bairro, cep, contato, telefone);
}

// Sixteen values, so the export is called with seventeen pointers, the result first.
QString Registro50(const QString &cnpjCpf, const QString &inscricao, const QString &data, const QString &uf,
                   const QString &modelo, const QString &serie, const QString &numero, const QString &cfop,
                   const QString &emitente, const QString &valorTotal, const QString &baseCalculo,
                   const QString &valorIcms, const QString &isentaNaoTributada, const QString &outras,
                   const QString &aliquota, const QString &situacao)
{
    return registro("Registro50", cnpjCpf, inscricao, data, uf, modelo, serie, numero, cfop, emitente, valorTotal,
                    baseCalculo, valorIcms, isentaNaoTributada, outras, aliquota, situacao);
}

QString Registro53(const QString &cnpjCpf, const QString &inscricao, const QString &data, const QString &uf,
                   const QString &modelo, const QString &serie, const QString &numero, const QString &cfop,
                   const QString &emitente, const QString &baseCalculoSt, const QString &icmsRetido,
                   const QString &despesasAcessorias, const QString &situacao, const QString &codigoAntecipacao)
{
    return registro("Registro53", cnpjCpf, inscricao, data, uf, modelo, serie, numero, cfop, emitente,
                    baseCalculoSt, icmsRetido, despesasAcessorias, situacao, codigoAntecipacao);
}

QString Registro54(const QString &cnpjCpf, const QString &modelo, const QString &serie, const QString &numero,
                   const QString &cfop, const QString &cst, const QString &numeroItem, const QString &codigoProduto,
                   const QString &quantidade, const QString &valorProduto, const QString &descontoDespesa,
                   const QString &baseCalculo, const QString &baseCalculoSt, const QString &valorIpi,
                   const QString &aliquota)
{
    return registro("Registro54", cnpjCpf, modelo, serie, numero, cfop, cst, numeroItem, codigoProduto, quantidade,
                    valorProduto, descontoDespesa, baseCalculo, baseCalculoSt, valorIpi, aliquota);
}

// Each letter after 60 is an export of its own with its own order of values: the quantity is the
// fourth value in Registro60D but the seventh in Registro60I.
QString Registro60M(const QString &data, const QString &numeroSerie, const QString &numeroOrdem,
                    const QString &modelo, const QString &cooInicial, const QString &cooFinal, const QString &crz,
                    const QString &cro, const QString &vendaBruta, const QString &totalizadorGeral)
{
    return registro("Registro60M", data, numeroSerie, numeroOrdem, modelo, cooInicial, cooFinal, crz, cro,
                    vendaBruta, totalizadorGeral);
}

QString Registro60A(const QString &data, const QString &numeroSerie, const QString &situacaoTributaria,
                    const QString &valorAcumulado)
{
    return registro("Registro60A", data, numeroSerie, situacaoTributaria, valorAcumulado);
}

QString Registro60D(const QString &data, const QString &numeroSerie, const QString &codigoProduto,
                    const QString &quantidade, const QString &valor, const QString &baseCalculo,
                    const QString &situacaoTributaria, const QString &valorIcms)
{
    return registro("Registro60D", data, numeroSerie, codigoProduto, quantidade, valor, baseCalculo,
                    situacaoTributaria, valorIcms);
}

QString Registro60I(const QString &data, const QString &numeroSerie, const QString &modelo, const QString &coo,
                    const QString &numeroItem, const QString &codigoProduto, const QString &quantidade,
                    const QString &valor, const QString &baseCalculo, const QString &situacaoTributaria,
                    const QString &valorIcms)
{
    return registro("Registro60I", data, numeroSerie, modelo, coo, numeroItem, codigoProduto, quantidade, valor,
                    baseCalculo, situacaoTributaria, valorIcms);
}

QString Registro60R(const QString &mesAno, const QString &codigoProduto, const QString &quantidade,
                    const QString &valor, const QString &baseCalculo, const QString &situacaoTributaria)
{
    return registro("Registro60R", mesAno, codigoProduto, quantidade, valor, baseCalculo, situacaoTributaria);
}

QString Registro61(const QString &cnpj, const QString &inscricao, const QString &data, const QString &modelo,
                   const QString &serie, const QString &subserie, const QString &numeroInicial,
                   const QString &numeroFinal, const QString &valorTotal, const QString &baseCalculo,
                   const QString &valorIcms, const QString &isentaNaoTributada, const QString &outras,
                   const QString &aliquota, const QString &brancos)
{
    return registro("Registro61", cnpj, inscricao, data, modelo, serie, subserie, numeroInicial, numeroFinal,
                    valorTotal, baseCalculo, valorIcms, isentaNaoTributada, outras, aliquota, brancos);
}

// Six texts like Registro60R, but the last is the rate where that one takes the tax situation;
// since all are QString, the compiler cannot catch a mix-up.
QString Registro61R(const QString &mesAno, const QString &codigoProduto, const QString &quantidade,
                    const QString &valorBruto, const QString &baseCalculo, const QString &aliquota)
{
    return registro("Registro61R", mesAno, codigoProduto, quantidade, valorBruto, baseCalculo, aliquota);
}

QString Registro74(const QString &dataInventario, const QString &codigoProduto, const QString &quantidade,
                   const QString &valorProduto, const QString &codigoPosse, const QString &cnpjPossuidor,
                   const QString &inscricaoPossuidor, const QString &ufPossuidor)
{
    return registro("Registro74", dataInventario, codigoProduto, quantidade, valorProduto, codigoPosse,
                    cnpjPossuidor, inscricaoPossuidor, ufPossuidor);
}

QString Registro75(const QString &dataInicial, const QString &dataFinal, const QString &codigoProduto,
                   const QString &ncm, const QString &descricao, const QString &unidade, const QString &aliquotaIpi,
                   const QString &aliquotaIcms, const QString &reducaoBase, const QString &baseCalculoSt)
{
    return registro("Registro75", dataInicial, dataFinal, codigoProduto, ncm, descricao, unidade, aliquotaIpi,
                    aliquotaIcms, reducaoBase, baseCalculoSt);
}

// In the four record 88 functions the parameter hides the helper texto; the result has already
// been turned into a QString by registroCom.
QString Registro88SME_MG(const QString &cnpj, const QString &texto)
{
    return registro("Registro88SME_MG", cnpj, texto);
}

QString Registro88SMS_MG(const QString &cnpj, const QString &texto)
{
    return registro("Registro88SMS_MG", cnpj, texto);
}

// The MS pair passes the registration between the CNPJ and the text, three values where the MG
// pair passes two.
QString Registro88SME_MS(const QString &cnpj, const QString &inscricao, const QString &texto)
{
    return registro("Registro88SME_MS", cnpj, inscricao, texto);
}

QString Registro88SMS_MS(const QString &cnpj, const QString &inscricao, const QString &texto)
{
    return registro("Registro88SMS_MS", cnpj, inscricao, texto);
}

// The index goes by value as an integer, so registro, which passes only texts, cannot serve. It is
// not range-checked here: the library decides what an index past the last returns.
QString Registro90(std::int32_t indice)
{
    const auto funcao = exportacao<void (*)(unsigned char *, std::int32_t)>("Registro90");
    if (!funcao)
        return semFuncao("Registro90");
    // Zeroed, so an export that writes nothing gives an empty text.
    Curta resultado{};
    funcao(resultado.data(), indice);
    return texto(resultado);
}

} // namespace dolvero::retaguarda
