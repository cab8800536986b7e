#pragma once
// The kinds of output a list print can go to (the session's DefaultOutputKind holds one).
namespace tavio {

enum OutputKind : int {
    okPreview = 0,      // "&1-Ekran I": text preview in the output dialog
    okDesignedList = 1, // "&2-Ekran II": designed report built from the list template
    okSpreadsheet = 2,  // "&3-Excel Çıktısı": spreadsheet of the line dataset
    okTextFile = 3,     // "&4-Dosyaya Ekle": lines saved as a text file
    okEditTemplate = 4, // "&5-Tasarımı Göster": open the template in an editor
    okDesignedFile = 5, // "&6-Tasarım Raporu (FR3)": designed report file named after the template
    okTextPrinter = 9,  // setting only: plain-text printing on a chosen printer
};

} // namespace tavio
