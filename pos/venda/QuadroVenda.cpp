/*
 * Keeps the state of the sale in progress as keys of one section of an ini file, so that separate
 * forms can share it. Each key is a constant pairing its name in the file with its idle value, and
 * the type of that constant picks the matching overload of le or grava. Nothing is cached in this
 * class: the calls go straight to the IniFile member. Between sales, zera puts the whole set of
 * keys back to their idle values, which are also what a plain read of a missing key returns.
 */
#include "pos/venda/QuadroVenda.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/configuracao/ProgramPaths.h"

#include <utility>
#include <vector>

namespace dolvero::pos {

// The second member of each constant serves twice, as the value zera writes and as the default of
// the one-argument le, so changing it alters both. The constants are built at run start, in an
// order not fixed against other source files, so static initialisers elsewhere must not read them.
const QuadroVenda::ChaveTexto QuadroVenda::StatusVenda{QStringLiteral("StatusVenda"), QStringLiteral("Vista")};
const QuadroVenda::ChaveInteiro QuadroVenda::NumeroCliente{QStringLiteral("NumeroCliente"), 0};
const QuadroVenda::ChaveTexto QuadroVenda::NomeCliente{QStringLiteral("NomeCliente"), QString()};
const QuadroVenda::ChaveTexto QuadroVenda::EnderecoCliente{QStringLiteral("EnderecoCliente"), QString()};
const QuadroVenda::ChaveTexto QuadroVenda::DocCliente{QStringLiteral("DocCliente"), QString()};
const QuadroVenda::ChaveInteiro QuadroVenda::VendaPersonalizada{QStringLiteral("VendaPersonalizada"), 0};
// The idle count is 1, not 0, so a missing key reads as a single instalment.
const QuadroVenda::ChaveInteiro QuadroVenda::NumeroParcelas{QStringLiteral("NumeroParcelas"), 1};
const QuadroVenda::ChaveDecimal QuadroVenda::Entrada{QStringLiteral("Entrada"), Money()};
const QuadroVenda::ChaveDecimal QuadroVenda::ValorDinheiro{QStringLiteral("ValorDinheiro"), Money()};
const QuadroVenda::ChaveDecimal QuadroVenda::ValorDesconto{QStringLiteral("ValorDesconto"), Money()};
const QuadroVenda::ChaveDecimal QuadroVenda::ValorPagamento{QStringLiteral("ValorPagamento"), Money()};
const QuadroVenda::ChaveTexto QuadroVenda::PagamentoSeletivo{QStringLiteral("PagamentoSeletivo"), QStringLiteral("N")};
const QuadroVenda::ChaveInteiro QuadroVenda::RemessaConvenio{QStringLiteral("RemessaConvenio"), 0};
// The one logical key that idles at true: a missing key reads as already settled, whereas the
// other logical keys read as false.
const QuadroVenda::ChaveLogica QuadroVenda::RecebimentoBaixado{QStringLiteral("RecebimentoBaixado"), true};
const QuadroVenda::ChaveInteiro QuadroVenda::NumeroPreVenda{QStringLiteral("NumeroPreVenda"), 0};
const QuadroVenda::ChaveTexto QuadroVenda::NomeEntrega{QStringLiteral("NomeEntrega"), QString()};
const QuadroVenda::ChaveTexto QuadroVenda::TelefoneEntrega{QStringLiteral("TelefoneEntrega"), QString()};
const QuadroVenda::ChaveTexto QuadroVenda::EnderecoEntrega{QStringLiteral("EnderecoEntrega"), QString()};
const QuadroVenda::ChaveTexto QuadroVenda::BairroEntrega{QStringLiteral("BairroEntrega"), QString()};
const QuadroVenda::ChaveTexto QuadroVenda::CidadeEntrega{QStringLiteral("CidadeEntrega"), QString()};
const QuadroVenda::ChaveInteiro QuadroVenda::SetorEntrega{QStringLiteral("SetorEntrega"), 0};
const QuadroVenda::ChaveDecimal QuadroVenda::TrocoEntrega{QStringLiteral("TrocoEntrega"), Money()};
const QuadroVenda::ChaveLogica QuadroVenda::FarmaciaPopular{QStringLiteral("FarmaciaPopular"), false};
const QuadroVenda::ChaveTexto QuadroVenda::FPPreautorizacao{QStringLiteral("FPPreautorizacao"), QString()};
const QuadroVenda::ChaveInteiro QuadroVenda::FPSolicitacao{QStringLiteral("FPSolicitacao"), 0};
const QuadroVenda::ChaveDecimal QuadroVenda::FPTotalPaciente{QStringLiteral("FPTotalPaciente"), Money()};
const QuadroVenda::ChaveDecimal QuadroVenda::FPTotalGoverno{QStringLiteral("FPTotalGoverno"), Money()};
// The zero date of the date type the file has always been written with.
const QuadroVenda::ChaveData QuadroVenda::FPDataPrescricao{QStringLiteral("FPDataPrescricao"), QDate(1899, 12, 30)};
const QuadroVenda::ChaveTexto QuadroVenda::FPCRM{QStringLiteral("FPCRM"), QString()};
const QuadroVenda::ChaveTexto QuadroVenda::FPEstadoCRM{QStringLiteral("FPEstadoCRM"), QString()};
// These three are text, so their idle value is the string "0". Testing for an empty string does
// not detect the idle state.
const QuadroVenda::ChaveTexto QuadroVenda::TipoPagamentoCupom1{QStringLiteral("TipoPagamentoCupom1"), QStringLiteral("0")};
const QuadroVenda::ChaveTexto QuadroVenda::TipoPagamentoCupom2{QStringLiteral("TipoPagamentoCupom2"), QStringLiteral("0")};
const QuadroVenda::ChaveTexto QuadroVenda::TipoPagamentoCupom3{QStringLiteral("TipoPagamentoCupom3"), QStringLiteral("0")};
const QuadroVenda::ChaveLogica QuadroVenda::EfetuouPagamentoDinheiro{QStringLiteral("EfetuouPagamentoDinheiro"), false};
const QuadroVenda::ChaveLogica QuadroVenda::EfetuouPagamentoCheque{QStringLiteral("EfetuouPagamentoCheque"), false};
const QuadroVenda::ChaveLogica QuadroVenda::EfetuouPagamentoCartao{QStringLiteral("EfetuouPagamentoCartao"), false};
const QuadroVenda::ChaveLogica QuadroVenda::EfetuouPagamentoCrediario{QStringLiteral("EfetuouPagamentoCrediario"), false};
const QuadroVenda::ChaveLogica QuadroVenda::EfetuouPagamentoFP{QStringLiteral("EfetuouPagamentoFP"), false};

// The folder may come with or without its final slash: "/opt/pdv" and "/opt/pdv/" lead to the same
// file.
QuadroVenda::QuadroVenda(const QString &pastaPrograma)
    : ini_(withTrailingSlash(pastaPrograma) + DolveroIniName)
{
}

// Tells a missing key from one that holds its idle value, which le alone cannot do. After zera
// every key of this class exists, so this answers true for them until the file is changed by other
// means.
bool QuadroVenda::existe(const QString &nome) const
{
    return ini_.valueExists(DolveroConfig::Section, nome);
}

// The caller's default replaces the key's idle value for this read only; nothing is written back
// to the file.
QString QuadroVenda::le(const ChaveTexto &chave, const QString &padrao) const
{
    return ini_.readString(DolveroConfig::Section, chave.nome, padrao);
}

int QuadroVenda::le(const ChaveInteiro &chave, int padrao) const
{
    return ini_.readInteger(DolveroConfig::Section, chave.nome, padrao);
}

Money QuadroVenda::le(const ChaveDecimal &chave, Money padrao) const
{
    return ini_.readMoney(DolveroConfig::Section, chave.nome, padrao);
}

bool QuadroVenda::le(const ChaveLogica &chave, bool padrao) const
{
    return ini_.readBool(DolveroConfig::Section, chave.nome, padrao);
}

QDate QuadroVenda::le(const ChaveData &chave, const QDate &padrao) const
{
    return ini_.readDate(DolveroConfig::Section, chave.nome, padrao);
}

// Each grava stores a single key. A form that hands over several values makes several separate
// writes, so a failure midway leaves the earlier keys changed and the later ones as they were.
void QuadroVenda::grava(const ChaveTexto &chave, const QString &valor)
{
    ini_.writeString(DolveroConfig::Section, chave.nome, valor);
}

void QuadroVenda::grava(const ChaveInteiro &chave, int valor)
{
    ini_.writeInteger(DolveroConfig::Section, chave.nome, valor);
}

void QuadroVenda::grava(const ChaveDecimal &chave, Money valor)
{
    ini_.writeMoney(DolveroConfig::Section, chave.nome, valor);
}

void QuadroVenda::grava(const ChaveLogica &chave, bool valor)
{
    ini_.writeBool(DolveroConfig::Section, chave.nome, valor);
}

void QuadroVenda::grava(const ChaveData &chave, const QDate &valor)
{
    ini_.writeDate(DolveroConfig::Section, chave.nome, valor);
}

// The list is spelled out by hand and covers every key declared in the class. A new key needs its
// own line here, or its value from one sale would still be there in the next.
void QuadroVenda::zera()
{
    std::vector<std::pair<QString, QString>> valores;
    // The value is turned into text by the IniFile's own conversion for its type, since
    // writeStrings takes only pairs of texts.
    const auto zerada = [&valores](const auto &chave) {
        valores.emplace_back(chave.nome, IniFile::valueText(chave.zerado));
    };
    // Text keys need no conversion and go in as they are.
    const auto zeradaTexto = [&valores](const ChaveTexto &chave) { valores.emplace_back(chave.nome, chave.zerado); };

    zerada(NumeroPreVenda);
    zeradaTexto(StatusVenda);
    zerada(VendaPersonalizada);
    zeradaTexto(NomeCliente);
    zeradaTexto(EnderecoCliente);
    zeradaTexto(DocCliente);
    zerada(NumeroCliente);
    zerada(ValorDinheiro);
    zerada(ValorDesconto);
    zerada(FarmaciaPopular);
    zeradaTexto(FPPreautorizacao);
    zerada(FPSolicitacao);
    zerada(FPTotalPaciente);
    zerada(FPTotalGoverno);
    zerada(FPDataPrescricao);
    zeradaTexto(FPCRM);
    zeradaTexto(FPEstadoCRM);
    zeradaTexto(TipoPagamentoCupom1);
    zeradaTexto(TipoPagamentoCupom2);
    zeradaTexto(TipoPagamentoCupom3);
    zerada(NumeroParcelas);
    zerada(Entrada);
    zerada(ValorPagamento);
    zeradaTexto(PagamentoSeletivo);
    zerada(RemessaConvenio);
    zerada(RecebimentoBaixado);
    zeradaTexto(NomeEntrega);
    zeradaTexto(EnderecoEntrega);
    zeradaTexto(BairroEntrega);
    zeradaTexto(CidadeEntrega);
    zeradaTexto(TelefoneEntrega);
    zerada(SetorEntrega);
    zerada(TrocoEntrega);
    zerada(EfetuouPagamentoDinheiro);
    zerada(EfetuouPagamentoCheque);
    zerada(EfetuouPagamentoCartao);
    zerada(EfetuouPagamentoCrediario);
    zerada(EfetuouPagamentoFP);
    // Up to this point nothing has touched the file; the collected pairs go out together, in the
    // order they were added above.
    ini_.writeStrings(DolveroConfig::Section, valores);
}

} // namespace dolvero::pos
