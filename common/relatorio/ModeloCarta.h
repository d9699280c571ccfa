#pragma once

#include "common/fb/Value.h"
#include "common/relatorio/Relatorio.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace dolvero {

// A letter written once and printed for each row of a dataset (the
// collection letters: one per customer), read from a text file of ours
// beside the program, which serves both layouts: on laser printers each
// letter on a page of its own, on dot-matrix printers each letter on a page
// of the continuous form.
//
// The file is the letter's text in UTF-8, as it prints, line by line. A
// field stands in brackets: the dataset's name, a dot and the column's name
// in double quotes, and optionally a colon and a display format of
// formataCampo ("0.00", "R$ 0.00", "DD/MM/YYYY"):
//
//     Prezado(a) [frxQ."NOME"],
//
//     Consta em nosso cadastro um débito de [frxQ."DEBITO":R$ 0.00] em seu nome.
//
//     [FrxPadrao."NOME"] - [FrxPadrao."TELEFONE"]
//
// The letter's rows fill the fields of one dataset (its name given to
// preenche), the others come from rows of their own (the shop's). "[[" is a
// "[" of the text. A field of a dataset the letter is not given, or of a
// column its row does not have, refuses the letter (std::runtime_error
// naming it) before anything prints.
class ModeloCarta
{
public:
    // The text of a file; PrintingError when it cannot be read.
    static ModeloCarta le(const QString &arquivo);
    explicit ModeloCarta(QString texto);

    // Each letter's lines: the fields of `linhas` under `conjunto`, the
    // fields of `outros` under their names.
    std::vector<QStringList> preenche(const QString &conjunto, const std::vector<fb::Row> &linhas,
                                      const std::map<QString, fb::Row> &outros) const;

    // The letters on laser pages, one per page, in the report's font at
    // `pontos` points.
    static Relatorio relatorio(const QString &nome, const std::vector<QStringList> &cartas, double pontos = 11);
    // The letters as dot-matrix lines, every letter after the first on a new
    // page (a form feed before its first line, as ImprimeMatricial sends it).
    static QStringList textoMatricial(const std::vector<QStringList> &cartas);

private:
    QString texto_;
};

} // namespace dolvero
