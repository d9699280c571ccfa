#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <QString>

// The datasets of the invoice forms.
namespace dolvero::retaguarda::consultas {

// The CFOP codes, read only, by description: the code starting with the
// search text or the description containing it (any case); :NOME.
extern const DefinicaoConsulta QCFOP;

// The columns of QCFOP.
namespace cfop {
inline const QString Codigo = QStringLiteral("CFCOD");
inline const QString Descricao = QStringLiteral("CFNOME");
inline const QString Nota = QStringLiteral("CFNOTA");
} // namespace cfop

// The invoice types, read only, by description (the type combo of the
// invoice form).
extern const DefinicaoConsulta TBTipoNota;

// The product list of the invoice form: code, name with presentation,
// laboratory, subclass ('Nenhuma' when none), fraction, the cost of a
// package (PRECOCUSTO x FRACIONAMENTO to the cent, the unit's cost when the
// fraction is null or 0), the sale price, the term and cash prices (the
// promotional ones unless null or 0), the tax class, rate and reduction,
// the unit ('UN' when none) and the subclass's ALTERAPRECOENTRADA as
// ALTERARPRECO ('N' when none). Found by code or auxiliary code equal to
// the text, or by the name starting with it in any case; :PRODUTO.
extern const DefinicaoConsulta TBProdutosNota;

// One product by its code (:CODIGO): its name with presentation, fraction,
// unit cost and the subclass's ALTERAPRECOENTRADA as ALTERARPRECO ('N'
// when none). The item rule and the XML import read it.
extern const DefinicaoConsulta TBPesqProdutos;

// A registered invoice of a document and number, compared as integers
// (:CPFCNPJ, :NUMERONOTAFISCAL), other than the one of :SEQUENCIAL (NULL:
// any).
extern const DefinicaoConsulta TBVerificaNota;

// The terminal's work rows not yet identified or not confirmed (:CAIXA).
extern const DefinicaoConsulta TBVerificaIdentificado;

// The sums of the terminal's work rows (:CAIXA): ICMS base and value of the
// taxed items (BASEICMS, VALORICMS), the same of the tax-substitution items
// (BASEICMSST, VALORICMSST), the IPI (IPI) and the items' totals (PRODUTOS);
// a sum of nothing is 0.
extern const DefinicaoConsulta TBTotaisNota;

// One row per item of a registered invoice of a document and number
// (:CNPJ, :NUMERONOTA), for its printout.
extern const DefinicaoConsulta QImpressaoNota;

// The suppliers and the customers for the invoice's party, with one shape
// of columns: CODIGO, NOME, CIC, RG, ESTADORESIDENCIAL; the code starting
// with the text or the name containing it (:NOME).
extern const DefinicaoConsulta QPesqFornecedores;
extern const DefinicaoConsulta QPesqClientes;

// The columns of the work rows.
namespace auxnota {
inline const QString Caixa = QStringLiteral("CAIXA");
inline const QString Item = QStringLiteral("ITEM");
inline const QString CodigoProduto = QStringLiteral("CODIGOPRODUTO");
inline const QString Produto = QStringLiteral("PRODUTO");
inline const QString Quantidade = QStringLiteral("QUANTIDADE");
inline const QString Fracionamento = QStringLiteral("FRACIONAMENTO");
inline const QString Saldo = QStringLiteral("SALDO");
inline const QString Unidade = QStringLiteral("UNIDADE");
inline const QString Checado = QStringLiteral("CHECADO");
inline const QString ValorUnitario = QStringLiteral("VALORUNITARIO");
inline const QString Subtotal = QStringLiteral("SUBTOTAL");
inline const QString Desconto = QStringLiteral("DESCONTO");
inline const QString Total = QStringLiteral("TOTAL");
inline const QString Identificado = QStringLiteral("IDENTIFICADO");
inline const QString Tributacao = QStringLiteral("TRIBUTACAO");
inline const QString Aliquota = QStringLiteral("ALIQUOTA");
inline const QString BaseCalculo = QStringLiteral("BASECALCULO");
inline const QString Ipi = QStringLiteral("IPI");
inline const QString Cst = QStringLiteral("CST");
inline const QString Ncm = QStringLiteral("NCM");
inline const QString AlterarPreco = QStringLiteral("ALTERARPRECO");
inline const QString Bc = QStringLiteral("BC");
inline const QString Icms = QStringLiteral("ICMS");
} // namespace auxnota

} // namespace dolvero::retaguarda::consultas
