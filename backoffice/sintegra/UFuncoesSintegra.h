#pragma once

#include <QString>

#include <cstdint>

// The back office's binding of the Sintegra library (libSIntegra32Dll.so,
// beside the program): loaded by the main window around each form that uses
// it, each export looked up by name at every call.
//
// Without the library, or without the export, a check is invalid and a
// record returns a text beginning with "-" that names the export. A value
// longer than 255 characters, or with a character that Latin-1 cannot hold,
// never reaches the library: the check is invalid, the record refused.
namespace dolvero::retaguarda {

// Loads the library from the program's folder; true when it is loaded.
bool CarregaDllSintegra(const QString &pastaPrograma);

// Frees what the last load took; the library is unloaded once every load is freed.
void LiberaDllSintegra() noexcept;

// Whether a load holds the library now.
bool SintegraCarregada();

// Checks: true when the library says the value is valid. An empty
// registration reaches the library as a null pointer.
bool Verifica_InscEst(const QString &inscricao, const QString &uf);
bool Verifica_CNPJ(const QString &cnpj);
bool Verifica_CPF(const QString &cpf);
bool Verifica_UF(const QString &uf);
bool Verifica_CEP(const QString &cep);
bool Verifica_CST(const QString &cst);
bool Verifica_Modelo(const QString &modelo);

void Inicia_SIntegra();
void Finaliza_SIntegra();

// Records: the line (126 Latin-1 characters), or the refusal beginning with
// "-", whose text from the fifth character on is the message to show.
QString Registro10(const QString &cnpj, const QString &inscricao, const QString &razaoSocial,
                   const QString &municipio, const QString &uf, const QString &fax, const QString &dataInicial,
                   const QString &dataFinal, const QString &codigoConvenio, const QString &naturezaOperacoes,
                   const QString &finalidade);
QString Registro11(const QString &logradouro, const QString &numero, const QString &complemento,
                   const QString &bairro, const QString &cep, const QString &contato, const QString &telefone);
QString Registro50(const QString &cnpjCpf, const QString &inscricao, const QString &data, const QString &uf,
                   const QString &modelo, const QString &serie, const QString &numero, const QString &cfop,
                   const QString &emitente, const QString &valorTotal, const QString &baseCalculo,
                   const QString &valorIcms, const QString &isentaNaoTributada, const QString &outras,
                   const QString &aliquota, const QString &situacao);
QString Registro53(const QString &cnpjCpf, const QString &inscricao, const QString &data, const QString &uf,
                   const QString &modelo, const QString &serie, const QString &numero, const QString &cfop,
                   const QString &emitente, const QString &baseCalculoSt, const QString &icmsRetido,
                   const QString &despesasAcessorias, const QString &situacao, const QString &codigoAntecipacao);
QString Registro54(const QString &cnpjCpf, const QString &modelo, const QString &serie, const QString &numero,
                   const QString &cfop, const QString &cst, const QString &numeroItem, const QString &codigoProduto,
                   const QString &quantidade, const QString &valorProduto, const QString &descontoDespesa,
                   const QString &baseCalculo, const QString &baseCalculoSt, const QString &valorIpi,
                   const QString &aliquota);
QString Registro60M(const QString &data, const QString &numeroSerie, const QString &numeroOrdem,
                    const QString &modelo, const QString &cooInicial, const QString &cooFinal, const QString &crz,
                    const QString &cro, const QString &vendaBruta, const QString &totalizadorGeral);
QString Registro60A(const QString &data, const QString &numeroSerie, const QString &situacaoTributaria,
                    const QString &valorAcumulado);
QString Registro60D(const QString &data, const QString &numeroSerie, const QString &codigoProduto,
                    const QString &quantidade, const QString &valor, const QString &baseCalculo,
                    const QString &situacaoTributaria, const QString &valorIcms);
QString Registro60I(const QString &data, const QString &numeroSerie, const QString &modelo, const QString &coo,
                    const QString &numeroItem, const QString &codigoProduto, const QString &quantidade,
                    const QString &valor, const QString &baseCalculo, const QString &situacaoTributaria,
                    const QString &valorIcms);
QString Registro60R(const QString &mesAno, const QString &codigoProduto, const QString &quantidade,
                    const QString &valor, const QString &baseCalculo, const QString &situacaoTributaria);
QString Registro61(const QString &cnpj, const QString &inscricao, const QString &data, const QString &modelo,
                   const QString &serie, const QString &subserie, const QString &numeroInicial,
                   const QString &numeroFinal, const QString &valorTotal, const QString &baseCalculo,
                   const QString &valorIcms, const QString &isentaNaoTributada, const QString &outras,
                   const QString &aliquota, const QString &brancos);
QString Registro61R(const QString &mesAno, const QString &codigoProduto, const QString &quantidade,
                    const QString &valorBruto, const QString &baseCalculo, const QString &aliquota);
QString Registro74(const QString &dataInventario, const QString &codigoProduto, const QString &quantidade,
                   const QString &valorProduto, const QString &codigoPosse, const QString &cnpjPossuidor,
                   const QString &inscricaoPossuidor, const QString &ufPossuidor);
QString Registro75(const QString &dataInicial, const QString &dataFinal, const QString &codigoProduto,
                   const QString &ncm, const QString &descricao, const QString &unidade, const QString &aliquotaIpi,
                   const QString &aliquotaIcms, const QString &reducaoBase, const QString &baseCalculoSt);
QString Registro88SME_MG(const QString &cnpj, const QString &texto);
QString Registro88SMS_MG(const QString &cnpj, const QString &texto);
QString Registro88SME_MS(const QString &cnpj, const QString &inscricao, const QString &texto);
QString Registro88SMS_MS(const QString &cnpj, const QString &inscricao, const QString &texto);

// The type-90 line of the index (from 0); a text beginning with "-" past the last.
QString Registro90(std::int32_t indice);

} // namespace dolvero::retaguarda
