#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <vector>

// The datasets of the agreements' windows (ConsultasConvenios.cpp), each with
// the names of its columns.
namespace dolvero::retaguarda {

namespace consultas {

extern const DefinicaoConsulta TBConvenios;         // CONVENIOS; search NOME (internal code or name)
extern const DefinicaoConsulta TBConvSecao;         // DESCONTOCONVENIOSUBSECAO left join SUBSECAO; :CONVENIO
extern const DefinicaoConsulta TBAuxConvenio;       // AUXCALCULAVALORCONVENIO; :CAIXA
extern const DefinicaoConsulta QConveniados;        // the members of an agreement by NOME; :CONVENIO
extern const DefinicaoConsulta QCodigoInterno;      // another agreement of a code; :CODIGOINTERNO, :CODIGO
extern const DefinicaoConsulta QConveniosPesquisa;  // the agreements by code or name; :NOME
extern const DefinicaoConsulta QRemessaAberta;      // the open remittances of an agreement; :CONVENIO
extern const DefinicaoConsulta ProcGeraRemessa;     // PROC_GERAREMESSACONVENIO, in the window's own transaction
extern const DefinicaoConsulta QArquivoRemessa;     // the sales of a remittance's file; :REMESSA
extern const DefinicaoConsulta QRemessas;           // the remittances by number or agreement; :REMESSA
extern const DefinicaoConsulta QClientesRemessa;    // the customers of a remittance; :REMESSA
extern const DefinicaoConsulta ProcCancelaRemessa;  // PROC_CANCELAREMESSACONVENIO, in the window's own transaction
extern const DefinicaoConsulta ProcQuitaRemessa;    // PROC_EXECUTABAIXACONVENIO, in the window's own transaction
extern const DefinicaoConsulta QExtratoRemessa;     // the statement; :CONVENIO, :DATALIMITE, :REMESSA
extern const DefinicaoConsulta QEmpresaRemessa;     // the company's name and address, for the statement

// The definitions above that read rows (not those that only run a statement).
const std::vector<const DefinicaoConsulta *> &convenios();

} // namespace consultas

namespace colunas {

namespace TBConvenios {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna CodigoInterno{u"CODIGOINTERNO"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Endereco{u"ENDERECO"};
inline constexpr Coluna Bairro{u"BAIRRO"};
inline constexpr Coluna Cidade{u"CIDADE"};
inline constexpr Coluna Estado{u"ESTADO"};
inline constexpr Coluna CEP{u"CEP"};
inline constexpr Coluna Telefone{u"TELEFONE"};
inline constexpr Coluna Celular{u"CELULAR"};
inline constexpr Coluna Desconto{u"DESCONTO"};
inline constexpr Coluna CGC{u"CGC"};
inline constexpr Coluna InscricaoEstadual{u"INSCRICAOESTADUAL"};
inline constexpr Coluna Email{u"EMAIL"};
inline constexpr Coluna Limite{u"LIMITE"};
inline constexpr Coluna BloqueiaConvenio{u"BLOQUEIACONVENIO"};
} // namespace TBConvenios

namespace TBConvSecao {
inline constexpr Coluna Convenio{u"CONVENIO"};
inline constexpr Coluna Subsecao{u"SUBSECAO"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna DescontoVista{u"DESCONTOVISTA"};
inline constexpr Coluna DescontoPrazo{u"DESCONTOPRAZO"};
inline constexpr Coluna Bloqueada{u"BLOQUEADA"};
} // namespace TBConvSecao

namespace TBAuxConvenio {
inline constexpr Coluna Caixa{u"CAIXA"};
inline constexpr Coluna Convenio{u"CONVENIO"};
inline constexpr Coluna CodigoCliente{u"CODIGOCLIENTE"};
inline constexpr Coluna Cliente{u"CLIENTE"};
inline constexpr Coluna Valor{u"VALOR"};
} // namespace TBAuxConvenio

namespace QConveniados {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna CIC{u"CIC"};
inline constexpr Coluna RG{u"RG"};
inline constexpr Coluna Convenios{u"CONVENIOS"};
} // namespace QConveniados

namespace QCodigoInterno {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
} // namespace QCodigoInterno

namespace QConveniosPesquisa {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna CodigoInterno{u"CODIGOINTERNO"};
inline constexpr Coluna Nome{u"NOME"};
} // namespace QConveniosPesquisa

namespace QRemessaAberta {
inline constexpr Coluna Remessa{u"REMESSA"};
} // namespace QRemessaAberta

namespace ProcGeraRemessa {
inline constexpr Coluna Remessa{u"REMESSA"};
} // namespace ProcGeraRemessa

namespace QArquivoRemessa {
inline constexpr Coluna NumeroCOO{u"NUMEROCOO"};
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna Atendente{u"ATENDENTE"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Matricula{u"MATRICULA"};
inline constexpr Coluna PrecoTotal{u"PRECOTOTAL"};
} // namespace QArquivoRemessa

namespace QRemessas {
inline constexpr Coluna Remessa{u"REMESSA"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Convenio{u"CONVENIO"};
inline constexpr Coluna DataLimite{u"DATALIMITE"};
inline constexpr Coluna ValorTotal{u"VALORTOTAL"};
inline constexpr Coluna Status{u"STATUS"};
inline constexpr Coluna CodigoInterno{u"CODIGOINTERNO"};
} // namespace QRemessas

namespace QClientesRemessa {
inline constexpr Coluna CodigoCliente{u"CODIGOCLIENTE"};
inline constexpr Coluna Cliente{u"CLIENTE"};
inline constexpr Coluna Valor{u"VALOR"};
} // namespace QClientesRemessa

namespace QExtratoRemessa {
inline constexpr Coluna CodigoCliente{u"CODIGOCLIENTE"};
inline constexpr Coluna Cliente{u"CLIENTE"};
inline constexpr Coluna NomeCliente{u"NOMECLIENTE"};
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna Quantidade{u"QUANTIDADE"};
inline constexpr Coluna PrecoUnitario{u"PRECOUNITARIO"};
inline constexpr Coluna Subtotal{u"SUBTOTAL"};
inline constexpr Coluna Desconto{u"DESCONTO"};
inline constexpr Coluna ValorTotal{u"VALORTOTAL"};
inline constexpr Coluna ValorCompra{u"VALORCOMPRA"};
inline constexpr Coluna ValorPago{u"VALORPAGO"};
inline constexpr Coluna ValorMulta{u"VALORMULTA"};
inline constexpr Coluna ValorDesconto{u"VALORDESCONTO"};
inline constexpr Coluna ValorPagar{u"VALORPAGAR"};
} // namespace QExtratoRemessa

namespace QEmpresaRemessa {
inline constexpr Coluna Empresa{u"EMPRESA"};
inline constexpr Coluna Endereco{u"ENDERECO"};
} // namespace QEmpresaRemessa

} // namespace colunas

} // namespace dolvero::retaguarda
