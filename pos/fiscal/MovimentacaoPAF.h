#pragma once

#include "common/fb/Value.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace dolvero::pos {

// The PAF movement file: fixed-width records R01 to R07 (layout "0107") of
// a fiscal printer's movement over a period, read from the tables
// PAFMOVIMENTACAOECFR1 to PAFMOVIMENTACAOECFR7, each line ended by CR LF,
// the maker's signature line last.
//
// Every row is read with its integrity check: AUTENTIC, which the database
// fills on insert and update (0041_movimentacao_paf_prevenda.sql), and
// VALORHASH, the same expression computed by the select with this
// connection's context token. A row whose AUTENTIC differs has its record
// marked (the printer model with "?" for blanks) and the export goes on.

// The select of table PAFMOVIMENTACAOECFR<registro> (1 to 7): the columns
// its record reads, AUTENTIC, and VALORHASH over its hash columns in their
// order, one line per column, without WHERE and ORDER BY.
QString SelecaoMovimentacaoPAF(int registro);

// The hash columns of a table, in the order the hash takes them.
const QStringList &ColunasHashPAF(int registro);

// Whether the row read by SelecaoMovimentacaoPAF is intact: AUTENTIC equals
// VALORHASH as text.
bool LinhaPAFIntegra(const fb::Row &linha);

// A record that cannot be written as its layout asks (a number longer than
// its field, a negative amount). The message names the record and the
// field; nothing is written.
class RegistroPAFRecusado : public std::runtime_error
{
public:
    explicit RegistroPAFRecusado(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString())
    {
    }
};

// The developer's data of DADOSKELMO.CRY (its first seven lines, decoded).
struct DesenvolvedorPAF
{
    QString cnpj, ie, im, razaoSocial, programa, versao, md5;
};

// What every record of one file shares, from the printer's R1 row.
class CabecalhoPAF
{
public:
    // serie: the printer's serial as the caller gives it; r1: its row of
    // PAFMOVIMENTACAOECFR1 (SelecaoMovimentacaoPAF(1)), or nullptr when it
    // has none.
    CabecalhoPAF(const QString &serie, const fb::Row *r1);

    // The common head of R02 to R07: type, serial, MF flag, the model (its
    // clean or marked form, as the row is intact or not) and user number.
    QString cabeca(const QString &tipo, bool integra) const;

    QString serie;
    QString mf;            // MFADICIONAL, 1
    QString modeloLimpo;   // MODELO to 20 with blanks
    QString modeloMarcado; // MODELO to 20 with "?" for every blank
    std::int64_t numeroUsuario = 0;
    QString cadastroNacional; // NUMEROCADNACIONALECF of the R1 row
};

// The record lines, without their CR LF. Each raises RegistroPAFRecusado
// for a value that does not fit its field.
QString RegistroR01(const CabecalhoPAF &cabecalho, const fb::Row *r1, const DesenvolvedorPAF &desenvolvedor,
                    const QDate &dataInicial, const QDate &dataFinal);
QString RegistroR02(const CabecalhoPAF &cabecalho, const fb::Row &linha);
QString RegistroR03(const CabecalhoPAF &cabecalho, const fb::Row &linha);
QString RegistroR04(const CabecalhoPAF &cabecalho, const fb::Row &linha);
QString RegistroR05(const CabecalhoPAF &cabecalho, const fb::Row &linha);
QString RegistroR06(const CabecalhoPAF &cabecalho, const fb::Row &linha);
QString RegistroR07(const CabecalhoPAF &cabecalho, const fb::Row &linha);

// The file's name in the folder: the printer's national registration, the
// serial's part (left-padded with "0" to 14 when it has fewer than 15
// characters, else its last 14) and the date "DDMMYYYY", then ".TXT".
QString NomeArquivoPAF(const QString &pasta, const QString &cadastroNacional, const QString &serie,
                       const QDate &data);

// The code of a printer's rate as the totalisers store it: the index to 2
// with "0", the type, the rate's digits ("0.00") to 4 with "0": index 1,
// "T", 18 give "01T1800".
QString CodigoTotalizadorPAF(int indice, QChar tipo, const QString &aliquota);

// The text's signature with the maker's key (the same code as the files'
// signature line), in hexadecimal.
QString RFDCalcEAD(const QString &texto);

} // namespace dolvero::pos
