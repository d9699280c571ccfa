#pragma once

#include "common/fb/Value.h"

#include <QDate>
#include <QString>

#include <functional>

namespace dolvero::retaguarda {

class TDatacliente;

// What the file is asked for, as typed in the form.
struct PedidoSintegra
{
    enum class Inventario {
        NaoGerar,         // "Não Gerar o inventário de estoque"
        FimDoAnoAnterior, // "... com base no dia 31/12 do ano anterior": the year of the date typed, less one
        OutraData,        // "... com base em outra data": the date typed
    };

    QString mes;                 // "Mês de Apuração", MM/YYYY
    bool retificacao = false;    // "Finalidade do Arquivo": "Retificação" (else "Normal")
    Inventario inventario = Inventario::NaoGerar;
    QString dataInventario;      // DD/MM/YYYY
};

// The text the Sintegra library takes for a column's value: a date
// DD/MM/YYYY, a number with a decimal comma and its decimals, NULL empty,
// a text as stored.
QString textoSintegra(const fb::Value &valor);

// An invoice's number as the file takes it: up to 6 characters unchanged,
// a longer one its last 6.
QString ConverteNumeroNota(const QString &numero);

// A state registration as the file takes it: "ISENTO" for a blank one (or
// "ISENTO" itself), else the registration as its state writes it (zeros on
// its left put back) reduced to its digits.
QString InscricaoEnviada(const QString &inscricao, const QString &uf);

// The tax code of a fiscal-printer totalizer or item sold: 'F', 'I' and 'N'
// as they are, 'C' "CANC", 'D' "DESC", 'T' the rate x 100 in 4 digits
// (18% "1800"); empty for anything else.
QString SituacaoTributaria(const QString &tipo, const fb::Value &aliquota);

// The Sintegra file of a month, apart from its window: the month and the
// inventory date are checked first, then the file SINTEGRA_MMYYYY.TXT is
// written in the program's folder, every line a record of the Sintegra
// library (loaded by whoever runs it), in Latin-1 with CR LF:
// 10, 11, 50, 53, 54, 60M with its 60A, 60D and 60I, 60R, 61, 61R, 74 (with
// an inventory), 75, 88 (the no-movement records of MG and MS) and 90.
//
// Every record is read from the database in one snapshot, so the file shows
// the database as it was when the run began; nothing is written to it. The
// lines go to a temporary file beside the file, renamed over it when the
// last line is written: a run that stops leaves an earlier file of the
// month as it was, and no other file.
//
// A record the library refuses stops the run with the library's text from
// its fifth character (for an invoice's record, followed by the invoice's
// number and party).
class GeracaoSintegra
{
public:
    enum class Resultado {
        Gerado,
        MesInvalido,            // "Data Inválida!!!", nothing done
        DataInventarioInvalida, // "Data Inválida!!!", nothing done
        Parado,                 // mensagem() says why; no file written
    };

    static const QString DataInvalida;   // "Data Inválida!!!"
    static const QString Sucesso;        // "Arquivo gerado com sucesso!!!"

    explicit GeracaoSintegra(TDatacliente &dm);
    ~GeracaoSintegra();
    GeracaoSintegra(const GeracaoSintegra &) = delete;
    GeracaoSintegra &operator=(const GeracaoSintegra &) = delete;

    // The step under way: "Gerando o Registro Tipo 50", ...
    std::function<void(const QString &texto)> status;
    // After the start of each step and after every row: the rows of the step
    // done and its total (1 for types 10, 11 and 90; the 60M rows for the
    // 60 records).
    std::function<void(int feitas, int total)> progresso;

    // Writes the file. A failure of the database raises (no file written).
    Resultado gera(const PedidoSintegra &pedido);

    // What stopped the run, or DataInvalida.
    const QString &mensagem() const { return mensagem_; }
    // The file of the month (once the month is known).
    const QString &arquivo() const { return arquivo_; }

    // "SINTEGRA_" + MMYYYY + ".TXT".
    static QString nomeArquivo(const QDate &inicio);

private:
    class Execucao;

    TDatacliente &dm_;
    QString mensagem_;
    QString arquivo_;
};

} // namespace dolvero::retaguarda
