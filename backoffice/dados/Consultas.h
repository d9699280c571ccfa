/*
 * Pairs dataset definitions with compile-time names for the columns they select. A window hands an
 * object from consultas to cria, which makes the dataset, and can then name a field through the
 * namespace of the same name under colunas, so that a misspelt constant fails to compile. The
 * strings here and the selections in Consultas.cpp are tied by nothing but their spelling: a
 * column added, renamed or dropped there needs the same change here. QExec and NumRegistro have no
 * column names, since their text is set at run time.
 */
#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <vector>

// The datasets the back office's data module reads itself (Consultas.cpp):
// the session user's employee row, the company's settings, the terminal, and
// the statements filled at run time, each with the names of its columns. The
// datasets of the areas stand beside their forms, in each area's Consultas
// file (backoffice/entregas/ConsultasEntregas.h, ...). A window makes its own
// dataset from a definition: dm.cria(consultas::TBPadrao, *this), or the
// register form from its definition. Only the .cpp files that make datasets
// include these headers.
namespace dolvero::retaguarda {

namespace consultas {

// The rules of this definition fill AfterPost, AfterDelete and AfterClose of the dataset made from
// it. A window that later assigns one of these handlers replaces the rule, and with AfterPost or
// AfterDelete the other datasets on FUNCIONARIOS are no longer told of the change.
extern const DefinicaoConsulta TBFuncionarios;      // FUNCIONARIOS; search NOME
// Has the same rules as TBFuncionarios, so the same care with the handlers applies. Its order by
// CODIGO agrees with TDatacliente::valorPadrao, which takes the first row in that order: both
// start at the same company.
extern const DefinicaoConsulta TBPadrao;            // PADRAO: the company
// There is no generator, so whoever inserts a terminal has to fill CAIXA. There is no WHERE
// either: unless the user of the dataset narrows it, it selects every terminal.
extern const DefinicaoConsulta TBKSAut;             // KSAUT: the terminals
// A dataset made from this holds one row at most. A new row takes its CODIGO from GEN_ECF_ID.
extern const DefinicaoConsulta TBECF;               // ECF, its first row
// The key is CAIXA with VENCIMENTO, so a terminal has one row for each due date: terminal 1 may
// hold 10 May and 10 June, but a second row for 10 May would have the key of the first.
extern const DefinicaoConsulta TBAuxParc;           // AUXPARCELAMENTO; :CAIXA
// Both columns of the key are needed to find a row: session 5 of terminal 1 and session 5 of
// terminal 2 are different sessions. No generator is named, so TERMINAL and IDSESSAO must be
// filled before a post.
extern const DefinicaoConsulta TBSessaoCaixa;       // SESSAOCAIXA
// Reads RDB$DATABASE, which has exactly one row, so the answer is one row too. It runs in the
// writing transaction, unlike the register datasets above.
extern const DefinicaoConsulta DataServidor;        // the server's date (DATA)
// The selection is empty here: the statement must be set before the dataset is opened. It runs in
// the writing transaction, so it can change data as well as read it.
extern const DefinicaoConsulta QExec;               // a free statement
// Defined as QExec is, under another name. The module makes one dataset from each, so setting the
// text of one leaves the statement of the other alone.
extern const DefinicaoConsulta NumRegistro;         // a free statement

// Every definition above.
const std::vector<const DefinicaoConsulta *> &doModulo();

} // namespace consultas

namespace colunas {

namespace TBFuncionarios {
// The key, drawn from GEN_FUNCIONARIOS_ID for a new employee. TBPadrao and TBECF have a Codigo
// too, so opening two of these namespaces with using makes the bare name ambiguous.
inline constexpr Coluna Codigo{u"CODIGO"};
// The list is sorted by this column and searched by it. The search parameter is also spelt NOME,
// and TDatacliente::restauraFuncionarios sets it empty to list everyone.
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Endereco{u"ENDERECO"};
inline constexpr Coluna Bairro{u"BAIRRO"};
inline constexpr Coluna Cidade{u"CIDADE"};
inline constexpr Coluna Estado{u"ESTADO"};
inline constexpr Coluna CEP{u"CEP"};
inline constexpr Coluna Admissao{u"ADMISSAO"};
inline constexpr Coluna Demissao{u"DEMISSAO"};
inline constexpr Coluna HoraEntrada{u"HORAENTRADA"};
inline constexpr Coluna IntervaloEntrada{u"INTERVALOENTRADA"};
inline constexpr Coluna IntervaloSaida{u"INTERVALOSAIDA"};
inline constexpr Coluna HoraSaida{u"HORASAIDA"};
inline constexpr Coluna Comissao{u"COMISSAO"};
inline constexpr Coluna RG{u"RG"};
inline constexpr Coluna CPF{u"CPF"};
inline constexpr Coluna Carteira{u"CARTEIRA"};
inline constexpr Coluna Serie{u"SERIE"};
inline constexpr Coluna Telefone{u"TELEFONE"};
inline constexpr Coluna Celular{u"CELULAR"};
inline constexpr Coluna Email{u"EMAIL"};
inline constexpr Coluna Funcao{u"FUNCAO"};
inline constexpr Coluna Senha{u"SENHA"};
inline constexpr Coluna Expiracao{u"EXPIRACAO"};
inline constexpr Coluna Administrador{u"ADMINISTRADOR"};
inline constexpr Coluna Cadastro{u"CADASTRO"};
inline constexpr Coluna Financeiros{u"FINANCEIROS"};
inline constexpr Coluna Relatorios{u"RELATORIOS"};
inline constexpr Coluna Estoque{u"ESTOQUE"};
inline constexpr Coluna Fiscal{u"FISCAL"};
inline constexpr Coluna PDV{u"PDV"};
inline constexpr Coluna Cancelamentos{u"CANCELAMENTOS"};
inline constexpr Coluna Backup{u"BACKUP"};
inline constexpr Coluna Exclusao{u"EXCLUSAO"};
inline constexpr Coluna XML{u"XML"};
inline constexpr Coluna ABCFARMA{u"ABCFARMA"};
inline constexpr Coluna Movimentacao{u"MOVIMENTACAO"};
inline constexpr Coluna Nascimento{u"NASCIMENTO"};
// PADRAO has a column of the same name. This one belongs to the employee's row and that one to the
// company's, so the namespace decides which value is read.
inline constexpr Coluna SenhaFarmaciaPopular{u"SENHAFARMACIAPOPULAR"};
} // namespace TBFuncionarios

namespace TBPadrao {
// Also the sort column: with companies 1 and 2 in the table, valorPadrao answers from company 1.
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna RazaoSocial{u"RAZAOSOCIAL"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Endereco{u"ENDERECO"};
inline constexpr Coluna Numero{u"NUMERO"};
inline constexpr Coluna Bairro{u"BAIRRO"};
inline constexpr Coluna Complemento{u"COMPLEMENTO"};
inline constexpr Coluna Cidade{u"CIDADE"};
inline constexpr Coluna Estado{u"ESTADO"};
inline constexpr Coluna CEP{u"CEP"};
inline constexpr Coluna CodigoMunicipio{u"CODIGOMUNICIPIO"};
inline constexpr Coluna CGC{u"CGC"};
inline constexpr Coluna InscricaoEstadual{u"INSCRICAOESTADUAL"};
inline constexpr Coluna InscricaoMunicipal{u"INSCRICAOMUNICIPAL"};
inline constexpr Coluna Telefone{u"TELEFONE"};
inline constexpr Coluna Fax{u"FAX"};
inline constexpr Coluna Email{u"EMAIL"};
inline constexpr Coluna Contato{u"CONTATO"};
inline constexpr Coluna NomeContabilista{u"NOMECONTABILISTA"};
inline constexpr Coluna CPFContabilista{u"CPFCONTABILISTA"};
inline constexpr Coluna CRCContabilista{u"CRCCONTABILISTA"};
// CarregaFotoClientes asks for this column by its text, not through this constant, and builds the
// paths of both photos from it. A new column name has to be changed there as well.
inline constexpr Coluna DiretorioFotos{u"DIRETORIOFOTOS"};
inline constexpr Coluna TipoMulta{u"TIPOMULTA"};
inline constexpr Coluna Juros{u"JUROS"};
inline constexpr Coluna Mora{u"MORA"};
inline constexpr Coluna Tolerancia{u"TOLERANCIA"};
inline constexpr Coluna Desconto{u"DESCONTO"};
inline constexpr Coluna DescontoRecebimento{u"DESCONTORECEBIMENTO"};
inline constexpr Coluna CCustoPDV{u"CCUSTOPDV"};
inline constexpr Coluna IsentaMulta{u"ISENTAMULTA"};
inline constexpr Coluna PrecoDoDia{u"PRECODODIA"};
inline constexpr Coluna BloqueiaCliente{u"BLOQUEIACLIENTE"};
inline constexpr Coluna DiasParaBloqueio{u"DIASPARABLOQUEIO"};
inline constexpr Coluna LimiteDeCompra{u"LIMITEDECOMPRA"};
inline constexpr Coluna PrecoDoDiaTodosProd{u"PRECODODIATODOSPROD"};
inline constexpr Coluna SenhaGerente{u"SENHAGERENTE"};
inline constexpr Coluna DataUltimoArquivoANVISA{u"DATAULTIMOARQUIVOANVISA"};
inline constexpr Coluna CPFResponsavelANVISA{u"CPFRESPONSAVELANVISA"};
inline constexpr Coluna EmailEmpresa{u"EMAILEMPRESA"};
inline constexpr Coluna SenhaANVISA{u"SENHAANVISA"};
inline constexpr Coluna ItensPorNota{u"ITENSPORNOTA"};
inline constexpr Coluna NumeroLicenca{u"NUMEROLICENCA"};
inline constexpr Coluna NumeroCRF{u"NUMEROCRF"};
inline constexpr Coluna BmpoRegiao{u"BMPOREGIAO"};
inline constexpr Coluna NomeResponsavel{u"NOMERESPONSAVEL"};
inline constexpr Coluna SecretariaSaude{u"SECRETARIASAUDE"};
inline constexpr Coluna VigilanciaSanitaria{u"VIGILANCIASANITARIA"};
inline constexpr Coluna PortariaBspo{u"PORTARIABSPO"};
inline constexpr Coluna NumeroReceitaBranca{u"NUMERORECEITABRANCA"};
// ConfiguraPesquisa compares this with exactly "Y", also by the column's text. Another value, such
// as "N" or "y", or a table without rows, leaves the search in its other mode.
inline constexpr Coluna EnterParaPesquisar{u"ENTERPARAPESQUISAR"};
inline constexpr Coluna Modulo{u"MODULO"};
inline constexpr Coluna LoginFarmaciaPopular{u"LOGINFARMACIAPOPULAR"};
inline constexpr Coluna SenhaFarmaciaPopular{u"SENHAFARMACIAPOPULAR"};
inline constexpr Coluna AtivarNotaFiscalPaulista{u"ATIVARNOTAFISCALPAULISTA"};
inline constexpr Coluna LoginNotaFiscalPaulista{u"LOGINNOTAFISCALPAULISTA"};
inline constexpr Coluna SenhaNotaFiscalPaulista{u"SENHANOTAFISCALPAULISTA"};
inline constexpr Coluna ExibeDescontoProduto{u"EXIBEDESCONTOPRODUTO"};
inline constexpr Coluna ExibeDescontoProdutoPesagem{u"EXIBEDESCONTOPRODUTOPESAGEM"};
inline constexpr Coluna DataConfirmacaoEstoque{u"DATACONFIRMACAOESTOQUE"};
inline constexpr Coluna NumeroComprovantesECF{u"NUMEROCOMPROVANTESECF"};
inline constexpr Coluna Repositorio{u"REPOSITORIO"};
inline constexpr Coluna SelecionaVendedor{u"SELECIONAVENDEDOR"};
inline constexpr Coluna BloqueiaEstoqueNegativo{u"BLOQUEIAESTOQUENEGATIVO"};
inline constexpr Coluna BloqNovosMedAtualizaPreco{u"BLOQNOVOSMEDATUALIZAPRECO"};
inline constexpr Coluna NaoAtualizaLaboratorio{u"NAOATUALIZALABORATORIO"};
inline constexpr Coluna ExcluiClientesConvenio{u"EXCLUICLIENTESCONVENIO"};
inline constexpr Coluna PedirSenhaCaixa{u"PEDIRSENHACAIXA"};
inline constexpr Coluna PedirSenhaCancPrevenda{u"PEDIRSENHACANCPREVENDA"};
inline constexpr Coluna NumeroSerieCertificado{u"NUMEROSERIECERTIFICADO"};
inline constexpr Coluna UltimaNFEGerada{u"ULTIMANFEGERADA"};
inline constexpr Coluna BloqueiaPrevendaCaixa{u"BLOQUEIAPREVENDACAIXA"};
} // namespace TBPadrao

namespace TBKSAut {
inline constexpr Coluna Caixa{u"CAIXA"};
inline constexpr Coluna SerialHD{u"SERIALHD"};
inline constexpr Coluna TefTipo{u"TEFTIPO"};
inline constexpr Coluna TefIPServidor{u"TEFIPSERVIDOR"};
inline constexpr Coluna TefIdLoja{u"TEFIDLOJA"};
} // namespace TBKSAut

namespace TBECF {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna NumeroSerie{u"NUMEROSERIE"};
inline constexpr Coluna Marca{u"MARCA"};
inline constexpr Coluna Modelo{u"MODELO"};
inline constexpr Coluna Tipo{u"TIPO"};
inline constexpr Coluna MFAdicional{u"MFADICIONAL"};
inline constexpr Coluna NumeroUsuario{u"NUMEROUSUARIO"};
inline constexpr Coluna NumeroCaixa{u"NUMEROCAIXA"};
inline constexpr Coluna NumeroCadNacionalECF{u"NUMEROCADNACIONALECF"};
inline constexpr Coluna VersaoSoftwareBasico{u"VERSAOSOFTWAREBASICO"};
inline constexpr Coluna DataSoftwareBasico{u"DATASOFTWAREBASICO"};
inline constexpr Coluna HoraSoftwareBasico{u"HORASOFTWAREBASICO"};
inline constexpr Coluna CNPJ{u"CNPJ"};
inline constexpr Coluna IE{u"IE"};
inline constexpr Coluna COOInicial{u"COOINICIAL"};
} // namespace TBECF

namespace TBAuxParc {
// Half of the key, and the column the :CAIXA parameter filters by, so a dataset shows the rows of
// one terminal at a time.
inline constexpr Coluna Caixa{u"CAIXA"};
// The other half of the key and the sort column, earliest due date first.
inline constexpr Coluna Vencimento{u"VENCIMENTO"};
inline constexpr Coluna Valor{u"VALOR"};
} // namespace TBAuxParc

namespace TBSessaoCaixa {
inline constexpr Coluna Terminal{u"TERMINAL"};
inline constexpr Coluna IdSessao{u"IDSESSAO"};
inline constexpr Coluna Abertura{u"ABERTURA"};
inline constexpr Coluna Fechamento{u"FECHAMENTO"};
inline constexpr Coluna TrocoInicial{u"TROCOINICIAL"};
inline constexpr Coluna Operador{u"OPERADOR"};
} // namespace TBSessaoCaixa

namespace DataServidor {
// An alias the selection gives to CURRENT_DATE, not a stored column, so it exists only as long as
// that statement names it.
inline constexpr Coluna Data{u"DATA"};
} // namespace DataServidor

} // namespace colunas

} // namespace dolvero::retaguarda
