/*
 * Pairs each billing query with constants for the columns it returns. Code takes a definition from
 * consultas and reads its rows through the namespace of the same name in colunas, so a mistyped
 * constant fails to compile, where a mistyped string would fail only at run time. The texts are
 * not checked against the SQL: a column renamed or dropped in a SELECT of ConsultasCobranca.cpp
 * must be changed here too. ProcDesfazCobranca returns no rows to read, so it has no namespace of
 * columns and is left out of cobranca().
 */
#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <vector>

// The datasets of the billing windows (ConsultasCobranca.cpp), each with the
// names of its columns.
namespace dolvero::retaguarda {

namespace consultas {

// Has the same SELECT, search and order as TBBancos, and differs in carrying the rule
// despreparaAoFechar. The key is CODIGO with CONTACORRENTE, so CODIGO alone must not be used to
// single out an account.
extern const DefinicaoConsulta TBContaBancaria;     // BANCOS; search NOME
extern const DefinicaoConsulta TBBancos;            // BANCOS; search NOME
// Holds the rows of one customer, so :CLIENTE needs its value before the query runs. It has no
// ORDER BY, and the order of the rows is not guaranteed.
extern const DefinicaoConsulta TBDebitoAutomatico;  // DEBITOAUTOMATICO; :CLIENTE
// No filter and no ORDER BY: it reads the whole table, in no promised order. Sort by a column if
// the order matters.
extern const DefinicaoConsulta TBAuxCobranca;       // AUXCOBRANCAS
extern const DefinicaoConsulta TBSelInd;            // COBRANCAINDIVIDUAL, by name
// Names a generator for its key CODIGO, as TBConfigEMail does for SEQUENCIAL; the other
// definitions here name none.
extern const DefinicaoConsulta TBCarta;             // CONFIGURACAOCARTACOBRANCA; search DESCRICAO
extern const DefinicaoConsulta TBConfigEMail;       // CONFIGURACAOEMAIL
// Its run-time name is "QBancos", not the identifier's. It names neither table nor key, unlike the
// TB definitions.
extern const DefinicaoConsulta QBancosBoleto;       // the accounts that issue slips, by NOME, with DESCRICAO
// BETWEEN includes both end dates. Reads COBRANCAS, with the customer joined by LEFT JOIN, so a
// charge whose customer is missing is still listed.
extern const DefinicaoConsulta QBoletosEmitidos;    // slips by due date; :DATAINICIAL, :DATAFINAL, :BANCO
// Reads RECIBOS, not COBRANCAS, so :DATAINICIAL and :DATAFINAL are compared with the receipt's
// DATA and not with a due date.
extern const DefinicaoConsulta QBoletosRecebidos;   // slips by the day paid; :DATAINICIAL, :DATAFINAL, :BANCO
// Takes six parameters: two customer codes, the account, two due dates and the class. Its run-time
// name is "ProcDesfaz", and it is marked Gravacao because it changes data.
extern const DefinicaoConsulta ProcDesfazCobranca;  // PROC_DESFAZCOBRANCA, in the window's own transaction

// The definitions above that read rows (not those that only run a statement).
const std::vector<const DefinicaoConsulta *> &cobranca();

} // namespace consultas

namespace colunas {

namespace TBContaBancaria {
// These constants serve TBBancos too, through the alias below; both definitions use one column
// list, and giving one of them columns of its own means splitting the namespace.
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna ContaCorrente{u"CONTACORRENTE"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Agencia{u"AGENCIA"};
// May be null; QBancosBoleto lists just the accounts where it is filled.
inline constexpr Coluna CodigoBoleto{u"CODIGOBOLETO"};
inline constexpr Coluna LayoutRetorno{u"LAYOUTRETORNO"};
inline constexpr Coluna LayoutBanco{u"LAYOUTBANCO"};
inline constexpr Coluna DiretorioRecepcao{u"DIRETORIORECEPCAO"};
inline constexpr Coluna ExtensaoRecepcao{u"EXTENSAORECEPCAO"};
inline constexpr Coluna ValorBoleto{u"VALORBOLETO"};
inline constexpr Coluna ConverteMaiusculo{u"CONVERTEMAIUSCULO"};
inline constexpr Coluna ValorMinimo{u"VALORMINIMO"};
inline constexpr Coluna Mensagem1{u"MENSAGEM1"};
inline constexpr Coluna Mensagem2{u"MENSAGEM2"};
inline constexpr Coluna Mensagem3{u"MENSAGEM3"};
inline constexpr Coluna Mensagem4{u"MENSAGEM4"};
inline constexpr Coluna Mensagem5{u"MENSAGEM5"};
inline constexpr Coluna Mensagem6{u"MENSAGEM6"};
inline constexpr Coluna CodigoCedente{u"CODIGOCEDENTE"};
inline constexpr Coluna Cedente{u"CEDENTE"};
inline constexpr Coluna CNPJ{u"CNPJ"};
inline constexpr Coluna DebAutNumeroRemessa{u"DEBAUTNUMEROREMESSA"};
inline constexpr Coluna DebAutConvenio{u"DEBAUTCONVENIO"};
inline constexpr Coluna DebAutLayoutEmissao{u"DEBAUTLAYOUTEMISSAO"};
inline constexpr Coluna DebAutLayoutRetorno{u"DEBAUTLAYOUTRETORNO"};
inline constexpr Coluna DebAutDiretorioEmissao{u"DEBAUTDIRETORIOEMISSAO"};
inline constexpr Coluna DebAutDiretorioRetorno{u"DEBAUTDIRETORIORETORNO"};
inline constexpr Coluna DebAutExtensaoRemessa{u"DEBAUTEXTENSAOREMESSA"};
inline constexpr Coluna DebAutExtensaoRetorno{u"DEBAUTEXTENSAORETORNO"};
inline constexpr Coluna DebAutNomeArquivo{u"DEBAUTNOMEARQUIVO"};
inline constexpr Coluna DebAutNumeroDigitosCliente{u"DEBAUTNUMERODIGITOSCLIENTE"};
} // namespace TBContaBancaria
namespace TBBancos = TBContaBancaria;

namespace TBDebitoAutomatico {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
inline constexpr Coluna Cliente{u"CLIENTE"};
inline constexpr Coluna BancoDebito{u"BANCODEBITO"};
inline constexpr Coluna AgenciaDebito{u"AGENCIADEBITO"};
inline constexpr Coluna ContaDebito{u"CONTADEBITO"};
inline constexpr Coluna DataInclusao{u"DATAINCLUSAO"};
} // namespace TBDebitoAutomatico

namespace TBAuxCobranca {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Endereco{u"ENDERECO"};
inline constexpr Coluna Cidade{u"CIDADE"};
inline constexpr Coluna Documento{u"DOCUMENTO"};
inline constexpr Coluna Boleto{u"BOLETO"};
inline constexpr Coluna NossoNumero{u"NOSSONUMERO"};
inline constexpr Coluna NumeroDocumento{u"NUMERODOCUMENTO"};
inline constexpr Coluna Carteira{u"CARTEIRA"};
inline constexpr Coluna Vencimento{u"VENCIMENTO"};
inline constexpr Coluna Banco{u"BANCO"};
inline constexpr Coluna ValorProdutos{u"VALORPRODUTOS"};
inline constexpr Coluna MultaPrevista{u"MULTAPREVISTA"};
inline constexpr Coluna TaxaBoleto{u"TAXABOLETO"};
inline constexpr Coluna ValorTotal{u"VALORTOTAL"};
inline constexpr Coluna CodigoDeBarra{u"CODIGODEBARRA"};
inline constexpr Coluna RepNumerica{u"REPNUMERICA"};
inline constexpr Coluna MensDebAut{u"MENSDEBAUT"};
} // namespace TBAuxCobranca

namespace TBSelInd {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
} // namespace TBSelInd

namespace TBCarta {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Descricao{u"DESCRICAO"};
} // namespace TBCarta

namespace TBConfigEMail {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
inline constexpr Coluna Assunto{u"ASSUNTO"};
inline constexpr Coluna Email{u"EMAIL"};
inline constexpr Coluna Servidor{u"SERVIDOR"};
inline constexpr Coluna Usuario{u"USUARIO"};
inline constexpr Coluna Senha{u"SENHA"};
// LeConfiguracaoEmail takes port 25 when this is null.
inline constexpr Coluna Porta{u"PORTA"};
inline constexpr Coluna Corpo{u"CORPO"};
// Holds a format, not a path: "Formato PDF", "Formato WORD" or "Formato HTML". With another text
// the slip is mailed without an attachment.
inline constexpr Coluna Anexo{u"ANEXO"};
inline constexpr Coluna CorpoNFE{u"CORPONFE"};
inline constexpr Coluna AssuntoNFE{u"ASSUNTONFE"};
// "Y" turns SSL on; LeConfiguracaoEmail reads any other text as off.
inline constexpr Coluna RequerSSL{u"REQUERSSL"};
} // namespace TBConfigEMail

namespace QBancosBoleto {
inline constexpr Coluna CodigoBoleto{u"CODIGOBOLETO"};
inline constexpr Coluna Nome{u"NOME"};
// Computed in the SELECT, not stored in BANCOS. In Firebird joining text with a null gives null,
// so an account without NOME has no description either.
inline constexpr Coluna Descricao{u"DESCRICAO"};
} // namespace QBancosBoleto

namespace QBoletosEmitidos {
inline constexpr Coluna Vencimento{u"VENCIMENTO"};
// Null when the charge's customer is not in CLIENTES.
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna ValorProdutos{u"VALORPRODUTOS"};
inline constexpr Coluna MultaPrevista{u"MULTAPREVISTA"};
inline constexpr Coluna TaxaBoleto{u"TAXABOLETO"};
inline constexpr Coluna ValorTotal{u"VALORTOTAL"};
inline constexpr Coluna Boleto{u"BOLETO"};
} // namespace QBoletosEmitidos

namespace QBoletosRecebidos {
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna Nome{u"NOME"};
// The receipt's columns are named otherwise than the charge's: PRODUTOS, MULTA and TOTAL here,
// VALORPRODUTOS, MULTAPREVISTA and VALORTOTAL in QBoletosEmitidos. The two sets of constants
// cannot be swapped.
inline constexpr Coluna Produtos{u"PRODUTOS"};
inline constexpr Coluna Multa{u"MULTA"};
inline constexpr Coluna Boleto{u"BOLETO"};
inline constexpr Coluna Total{u"TOTAL"};
} // namespace QBoletosRecebidos

} // namespace colunas

} // namespace dolvero::retaguarda
