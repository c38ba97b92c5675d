#!/usr/bin/perl
# Zips the files under a folder so that the same files give the same bytes
# whenever and wherever the zip is made:
#
#   perl reproducible_zip.pl [--prefix P/] [--skip-builds] ZIP EPOCH FOLDER
#
# The entries go in byte order of their names, each folder before what it
# holds; every one has the time EPOCH (seconds since 1970, UTC, as
# SOURCE_DATE_EPOCH gives it), mode 0755 if its owner may run it or it is a
# folder, else 0644, and no extra field, so that no owner, no time of the
# build and no umask reaches the zip. P/ goes before every name.
# --skip-builds leaves out .git and every folder that holds a
# CMakeCache.txt: a source tree without its build folders.
use strict;
use warnings;
use File::Find;
use IO::Compress::Zip qw($ZipError :zip_method);

my ($prefix, $skip_builds) = ('', 0);
while (@ARGV && $ARGV[0] =~ /^--/) {
    my $option = shift @ARGV;
    if ($option eq '--prefix') { $prefix = shift @ARGV }
    elsif ($option eq '--skip-builds') { $skip_builds = 1 }
    else { die "reproducible_zip: no option $option\n" }
}
@ARGV == 3 or die "usage: reproducible_zip.pl [--prefix P/] [--skip-builds] ZIP EPOCH FOLDER\n";
my ($zip, $epoch, $folder) = @ARGV;
$epoch =~ /^\d+$/ or die "reproducible_zip: $epoch is no time in seconds\n";
-d $folder or die "reproducible_zip: no folder $folder\n";
# The DOS time in an entry is local time: UTC, whoever makes it.
$ENV{TZ} = 'UTC';

my @entries;
find({ no_chdir => 1, wanted => sub {
    my $name = $File::Find::name;
    return if $name eq $folder;
    (my $relative = $name) =~ s{^\Q$folder\E/}{};
    if ($skip_builds) {
        my ($last) = $relative =~ m{([^/]+)$};
        if ($last eq '.git' || (-d $name && -e "$name/CMakeCache.txt")) {
            $File::Find::prune = 1;
            return;
        }
    }
    die "reproducible_zip: $name is neither a file nor a folder\n" unless -f $name || -d $name;
    push @entries, [$relative, -d $name, -x $name];
} }, $folder);
# A folder's name with its slash sorts before the names inside it.
@entries = sort { ($a->[1] ? "$a->[0]/" : $a->[0]) cmp ($b->[1] ? "$b->[0]/" : $b->[0]) } @entries;
@entries or die "reproducible_zip: $folder is empty\n";

my $out;
for my $entry (@entries) {
    my ($relative, $is_folder, $runs) = @$entry;
    my $name = $prefix . $relative . ($is_folder ? '/' : '');
    my $mode = $is_folder ? 040755 : $runs ? 0100755 : 0100644;
    # The high half is the Unix mode; 0x10 is the DOS folder attribute.
    my %options = (Name => $name, Time => $epoch, ExtAttr => ($mode << 16) | ($is_folder ? 0x10 : 0),
        OS_Code => 3, exTime => undef, exUnix2 => undef, Method => $is_folder ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
        Level => 9, CanonicalName => 0, Zip64 => 0, Stream => 0);
    my $content = '';
    unless ($is_folder) {
        open my $in, '<:raw', "$folder/$relative" or die "reproducible_zip: $folder/$relative: $!\n";
        local $/;
        $content = <$in> // '';
    }
    if ($out) {
        $out->newStream(%options) or die "reproducible_zip: $ZipError\n";
    } else {
        $out = IO::Compress::Zip->new("$zip.part", %options) or die "reproducible_zip: $ZipError\n";
    }
    $out->print($content) if length $content;
}
$out->close or die "reproducible_zip: $ZipError\n";
rename "$zip.part", $zip or die "reproducible_zip: $zip: $!\n";
