/*
 * Declares the customer register's datasets and names their columns, so that forms need not repeat
 * column texts. A definition in consultas holds the SQL and, where rows are edited, the table and
 * key; the namespace of the same name in colunas lists what its SELECT returns. The two sides are
 * tied only by text: a column renamed or dropped in the SQL must be changed here too, since the
 * compiler cannot notice a mismatch.
 */
#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <vector>

// The datasets of the customer register and its account views
// (ConsultasClientes.cpp), each with the names of its columns.
namespace dolvero::retaguarda {

namespace consultas {

// New customers take CODIGO from the generator GEN_CLIENTES_ID.
extern const DefinicaoConsulta TBClientes;             // CLIENTES; search NOME
// Before an inserted row is posted, CODIGO is copied from the :CODIGO parameter and NUMERO is
// drawn from GEN_PESAUTOR_ID, so the parameter must hold the customer by then. Edited rows keep
// both values.
extern const DefinicaoConsulta TBPesAutor;             // PESAUTOR of the customer :CODIGO
// A row is identified by customer and subclass together. The inner join leaves out discounts whose
// subclass no longer exists.
extern const DefinicaoConsulta TBDescontoClientes;     // DESCONTOCLIENTESUBSECAO join SUBSECAO; :CODIGOCLIENTE
// The dataset's own name is "QConvenios", without the suffix of this constant.
extern const DefinicaoConsulta QConveniosLista;        // the agreements by CODIGOINTERNO, a look-up
extern const DefinicaoConsulta QFicha;                 // PROC_FICHA, the statement; :CODIGOCLIENTE
extern const DefinicaoConsulta QBoletosCliente;        // COBRANCAS of a customer; :CODIGOCLIENTE
extern const DefinicaoConsulta QRecibosCliente;        // RECIBOS of a customer; :CODIGOCLIENTE
extern const DefinicaoConsulta QParcelasCliente;       // PARCELADECOMPRA open; :CODIGOCLIENTE (:HOJE)
// Left out of clientes() because it runs a procedure instead of reading rows.
extern const DefinicaoConsulta ProcRetornaDebito;      // PROC_RETORNADEBITOCLIENTE, in the register's own transaction
// Serves as an existence test, so one row is enough. A remainder of 0.01 or -5.00 counts as open,
// 0.00 does not, and a null remainder does not match either.
extern const DefinicaoConsulta QContasEmAberto;        // an open instalment of a customer; :CODIGO
// A null QUITADO counts as open. If there are several open slips, the one due first is returned.
extern const DefinicaoConsulta QBoletoEmAberto;        // an open slip of a customer; :CODIGO
// Shares the dataset name "QItens" with QItensDaPrestacao, which differs in keeping cancelled rows
// too.
extern const DefinicaoConsulta QItensDaVenda;          // the items of a sale that stand; :VENDA
// The shares are (QUANTIDADE / QUANTIDADEINTEGRAL) times the unit value: with 60, 30 and 1.50 the
// result is 2 * 1.50 = 3.00.
extern const DefinicaoConsulta QItensFarmaciaPopular;  // a Farmácia Popular purchase; :SOLICITACAO, :VENDA
extern const DefinicaoConsulta QBoletoDetalhado;       // BOLETODETALHADO, the instalments of a slip; :BOLETO
extern const DefinicaoConsulta QItensDaPrestacao;      // every row of a sale; :VENDA

// The definitions above that read rows (not those that only run a statement).
const std::vector<const DefinicaoConsulta *> &clientes();

} // namespace consultas

namespace colunas {

namespace TBClientes {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Nascimento{u"NASCIMENTO"};
inline constexpr Coluna DataAbertura{u"DATAABERTURA"};
inline constexpr Coluna Indicacao{u"INDICACAO"};
inline constexpr Coluna EnderecoResidencial{u"ENDERECORESIDENCIAL"};
inline constexpr Coluna BairroResidencial{u"BAIRRORESIDENCIAL"};
inline constexpr Coluna CidadeResidencial{u"CIDADERESIDENCIAL"};
inline constexpr Coluna EstadoResidencial{u"ESTADORESIDENCIAL"};
inline constexpr Coluna CEPResidencial{u"CEPRESIDENCIAL"};
inline constexpr Coluna TelefoneResidencial{u"TELEFONERESIDENCIAL"};
inline constexpr Coluna Celular{u"CELULAR"};
inline constexpr Coluna Empresa{u"EMPRESA"};
inline constexpr Coluna EnderecoEmpresa{u"ENDERECOEMPRESA"};
inline constexpr Coluna BairroEmpresa{u"BAIRROEMPRESA"};
inline constexpr Coluna CidadeEmpresa{u"CIDADEEMPRESA"};
inline constexpr Coluna EstadoEmpresa{u"ESTADOEMPRESA"};
inline constexpr Coluna CEPEmpresa{u"CEPEMPRESA"};
inline constexpr Coluna TelefoneEmpresa{u"TELEFONEEMPRESA"};
inline constexpr Coluna RamalEmpresa{u"RAMALEMPRESA"};
inline constexpr Coluna CIC{u"CIC"};
inline constexpr Coluna RG{u"RG"};
inline constexpr Coluna Email{u"EMAIL"};
// The spelling is that of the column in the SELECT; changing it only here would break the match.
inline constexpr Coluna Obsevacoes{u"OBSEVACOES"};
inline constexpr Coluna Convenios{u"CONVENIOS"};
inline constexpr Coluna DiaVencimento{u"DIAVENCIMENTO"};
inline constexpr Coluna LimiteDeCompra{u"LIMITEDECOMPRA"};
inline constexpr Coluna DescontoVista{u"DESCONTOVISTA"};
inline constexpr Coluna DescontoPrazo{u"DESCONTOPRAZO"};
inline constexpr Coluna TipoDocumento{u"TIPODOCUMENTO"};
inline constexpr Coluna OrgaoExpedidor{u"ORGAOEXPEDIDOR"};
inline constexpr Coluna UFDocumento{u"UFDOCUMENTO"};
inline constexpr Coluna NumeroDocumento{u"NUMERODOCUMENTO"};
inline constexpr Coluna BloqueiaCliente{u"BLOQUEIACLIENTE"};
inline constexpr Coluna Matricula{u"MATRICULA"};
inline constexpr Coluna SetorEntrega{u"SETORENTREGA"};
} // namespace TBClientes

namespace TBPesAutor {
// The customer's code, shared by all persons of that customer; NUMERO tells them apart.
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Numero{u"NUMERO"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna DataNascimento{u"DATANASCIMENTO"};
inline constexpr Coluna CIC{u"CIC"};
inline constexpr Coluna RG{u"RG"};
} // namespace TBPesAutor

namespace TBDescontoClientes {
inline constexpr Coluna CodigoCliente{u"CODIGOCLIENTE"};
inline constexpr Coluna Subsecao{u"SUBSECAO"};
// Comes from SUBSECAO through the join and is not a column of the discount table itself.
inline constexpr Coluna NomeSubsecao{u"NOMESUBSECAO"};
inline constexpr Coluna DescontoVista{u"DESCONTOVISTA"};
inline constexpr Coluna DescontoPrazo{u"DESCONTOPRAZO"};
} // namespace TBDescontoClientes

namespace QConveniosLista {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna CodigoInterno{u"CODIGOINTERNO"};
inline constexpr Coluna Nome{u"NOME"};
} // namespace QConveniosLista

namespace QFicha {
inline constexpr Coluna Movimento{u"MOVIMENTO"};
inline constexpr Coluna Recibo{u"RECIBO"};
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna Hora{u"HORA"};
inline constexpr Coluna Descricao{u"DESCRICAO"};
inline constexpr Coluna Debito{u"DEBITO"};
inline constexpr Coluna Credito{u"CREDITO"};
inline constexpr Coluna Multa{u"MULTA"};
inline constexpr Coluna Saldo{u"SALDO"};
inline constexpr Coluna SolicitacaoFP{u"SOLICITACAOFP"};
} // namespace QFicha

namespace QBoletosCliente {
// The customer's code, matched against :CODIGOCLIENTE; the slip's own number is BOLETO.
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Boleto{u"BOLETO"};
inline constexpr Coluna Vencimento{u"VENCIMENTO"};
inline constexpr Coluna Banco{u"BANCO"};
inline constexpr Coluna ValorProdutos{u"VALORPRODUTOS"};
inline constexpr Coluna MultaPrevista{u"MULTAPREVISTA"};
inline constexpr Coluna TaxaBoleto{u"TAXABOLETO"};
inline constexpr Coluna ValorTotal{u"VALORTOTAL"};
inline constexpr Coluna Quitado{u"QUITADO"};
inline constexpr Coluna ValorRealProdutos{u"VALORREALPRODUTOS"};
inline constexpr Coluna CodigoDeBarra{u"CODIGODEBARRA"};
inline constexpr Coluna RepNumerica{u"REPNUMERICA"};
inline constexpr Coluna NossoNumero{u"NOSSONUMERO"};
inline constexpr Coluna NumeroDocumento{u"NUMERODOCUMENTO"};
inline constexpr Coluna ClasseCobranca{u"CLASSECOBRANCA"};
inline constexpr Coluna Carteira{u"CARTEIRA"};
inline constexpr Coluna Emissao{u"EMISSAO"};
} // namespace QBoletosCliente

namespace QRecibosCliente {
inline constexpr Coluna Recibo{u"RECIBO"};
// The customer's code; the receipt itself is identified by RECIBO.
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna Produtos{u"PRODUTOS"};
inline constexpr Coluna Multa{u"MULTA"};
inline constexpr Coluna Boleto{u"BOLETO"};
inline constexpr Coluna Total{u"TOTAL"};
inline constexpr Coluna Banco{u"BANCO"};
inline constexpr Coluna NumeroBoleto{u"NUMEROBOLETO"};
inline constexpr Coluna Observacao{u"OBSERVACAO"};
} // namespace QRecibosCliente

namespace QParcelasCliente {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
inline constexpr Coluna Vencimento{u"VENCIMENTO"};
inline constexpr Coluna Descricao{u"DESCRICAO"};
inline constexpr Coluna Valor{u"VALOR"};
inline constexpr Coluna Multa{u"MULTA"};
inline constexpr Coluna ValorPago{u"VALORPAGO"};
inline constexpr Coluna ValorRestante{u"VALORRESTANTE"};
inline constexpr Coluna Boleto{u"BOLETO"};
inline constexpr Coluna CodigoVenda{u"CODIGOVENDA"};
inline constexpr Coluna SolicitacaoFP{u"SOLICITACAOFP"};
} // namespace QParcelasCliente

namespace QContasEmAberto {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
} // namespace QContasEmAberto

namespace QBoletoEmAberto {
inline constexpr Coluna Boleto{u"BOLETO"};
} // namespace QBoletoEmAberto

namespace QItensDaVenda {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
inline constexpr Coluna Venda{u"VENDA"};
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna Hora{u"HORA"};
inline constexpr Coluna CodigoProduto{u"CODIGOPRODUTO"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna Quantidade{u"QUANTIDADE"};
inline constexpr Coluna PrecoUnitario{u"PRECOUNITARIO"};
// Falls back to PRECOTOTAL when the sale row has no subtotal.
inline constexpr Coluna Subtotal{u"SUBTOTAL"};
// Null is read as 0, so a row without a discount still shows a number.
inline constexpr Coluna Desconto{u"DESCONTO"};
inline constexpr Coluna PrecoTotal{u"PRECOTOTAL"};
} // namespace QItensDaVenda

namespace QItensFarmaciaPopular {
// 0 for an authorised item, 1 for a discount or surcharge row of the sale. It is the first sort
// column, which puts the adjustments after the items.
inline constexpr Coluna Tipo{u"TIPO"};
// Null in the rows with TIPO 1, as are HORA and QUANTIDADE.
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna Hora{u"HORA"};
inline constexpr Coluna Produto{u"PRODUTO"};
// Carries QUANTIDADEINTEGRAL under this name, not the table's QUANTIDADE, which is used only to
// work out the shares.
inline constexpr Coluna Quantidade{u"QUANTIDADE"};
inline constexpr Coluna VlGoverno{u"VLGOVERNO"};
// In a TIPO 1 row this is the adjustment's whole PRECOTOTAL, while VLGOVERNO is 0.00.
inline constexpr Coluna VlPaciente{u"VLPACIENTE"};
} // namespace QItensFarmaciaPopular

namespace QBoletoDetalhado {
// The value to pass as :VENDA to QItensDaPrestacao for the items behind an instalment.
inline constexpr Coluna CodigoVenda{u"CODIGOVENDA"};
inline constexpr Coluna Vencimento{u"VENCIMENTO"};
inline constexpr Coluna Descricao{u"DESCRICAO"};
inline constexpr Coluna Valor{u"VALOR"};
inline constexpr Coluna ValorPago{u"VALORPAGO"};
inline constexpr Coluna ValorRestante{u"VALORRESTANTE"};
} // namespace QBoletoDetalhado

namespace QItensDaPrestacao {
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna Hora{u"HORA"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna Quantidade{u"QUANTIDADE"};
inline constexpr Coluna PrecoUnitario{u"PRECOUNITARIO"};
// Read as stored, without the fallback to PRECOTOTAL that QItensDaVenda applies, so it can be
// null; the same goes for DESCONTO.
inline constexpr Coluna Subtotal{u"SUBTOTAL"};
inline constexpr Coluna Desconto{u"DESCONTO"};
inline constexpr Coluna PrecoTotal{u"PRECOTOTAL"};
inline constexpr Coluna Venda{u"VENDA"};
} // namespace QItensDaPrestacao

} // namespace colunas

} // namespace dolvero::retaguarda
